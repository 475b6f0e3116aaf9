#pragma once
// Every control of the suite's windows, for a window's source file to include at once.

#include "platform/ui/check_box.h"
#include "platform/ui/colours.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/find.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/masked_edit.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"
#include "platform/ui/status_line.h"
#include "platform/ui/tabs.h"
#include "platform/ui/time_edit.h"
#include "platform/ui/twips.h"
#include "platform/ui/widget_seams.h"
#include "platform/ui/window_frame.h"
