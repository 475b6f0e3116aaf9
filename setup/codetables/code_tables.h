#pragma once
// The code tables kept through the template, one descriptor each, and the main() of their programs.

#include "foundation/startup.h"
#include "setup/codetables/code_table.h"

namespace zv::setup {

const CodeTable& legclanTable();      // run families
const CodeTable& pathclanTable();     // route families
const CodeTable& placekindTable();    // address types
const CodeTable& areamarkTable();     // location codes
const CodeTable& careflagTable();     // special needs
const CodeTable& eligibilityTable();  // eligibility codes
const CodeTable& campuskindTable();   // school types
const CodeTable& clockbeltTable();    // time zones
const CodeTable& gradeTable();        // grades
const CodeTable& ridekindTable();     // trip types
const CodeTable& agetierTable();      // grade groups (setup/agetier)
const CodeTable& fleetkindTable();    // vehicle types (setup/fleetkind)

// How the program of a code table starts: its databases and its trap policy.
StartOptions startOptions(const CodeTable& table);
// Starts the program of a code table: settings, error handler, connections, then its list window.
int runCodeTableProgram(int argc, char** argv, const CodeTable& table);

}  // namespace zv::setup
