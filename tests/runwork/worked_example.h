/*
 * Holds the worked trace as text constants, which tests parse directly or write to the program
 * folder after crlf() has set their line ends. The two reports and the stop list describe the same
 * stops in the same order, and expected figures in the tests are worked out from them, so a change
 * to one has to be carried into the others and into kSavedRows.
 */
#pragma once
// The worked trace of run R101 as the map leaves it: garage G1, regular 1001, directional DirStop4711,
// regular 1002, school SCH1.

#include <QStringList>

namespace zv::runwork::example {

// The stretches add up to the total line: 1.10 + 0.65 + 0.85 + 1.75 = 4.35 miles.
inline const char* const kDistanceReport = R"(Starting from G1 @ 100 Depot Rd
Turn right onto Depot Rd
  Travel for  0.30 mi
Turn left onto Elm St
  Travel for  0.80 mi
Turn right into 1001 @ 12 Elm St


Starting from 1001 @ 12 Elm St
Turn right onto Elm St
  Travel for  0.25 mi
Turn right onto Oak Ave
  Travel for  0.40 mi
Turn right into DirStop4711 @ 250 Oak Ave


Starting from DirStop4711 @ 250 Oak Ave
Continue on Oak Ave
  Travel for  0.35 mi
Turn left onto Pine Rd
  Travel for  0.50 mi
Turn left into 1002 @ 7 Pine Rd, Apt 2


Starting from 1002 @ 7 Pine Rd, Apt 2
Turn left onto Pine Rd
  Travel for  0.20 mi
Continue on School Ln
  Travel for  1.55 mi
Turn right into SCH1 @ 1 School Ln

Total length of this run: 4.35 mi



End of directions
)";

// Line for line the distance report, with seconds for miles. The stretches take 150, 84, 102 and
// 246 s, 582 in all.
inline const char* const kTimeReport = R"(Starting from G1 @ 100 Depot Rd
Turn right onto Depot Rd
  Travel for  54 sec
Turn left onto Elm St
  Travel for  96 sec
Turn right into 1001 @ 12 Elm St


Starting from 1001 @ 12 Elm St
Turn right onto Elm St
  Travel for  36 sec
Turn right onto Oak Ave
  Travel for  48 sec
Turn right into DirStop4711 @ 250 Oak Ave


Starting from DirStop4711 @ 250 Oak Ave
Continue on Oak Ave
  Travel for  42 sec
Turn left onto Pine Rd
  Travel for  60 sec
Turn left into 1002 @ 7 Pine Rd, Apt 2


Starting from 1002 @ 7 Pine Rd, Apt 2
Turn left onto Pine Rd
  Travel for  30 sec
Continue on School Ln
  Travel for  216 sec
Turn right into SCH1 @ 1 School Ln

Total length of this run:      582 sec



End of directions
)";

// The comma in the address of 1002 is deliberate: it gives that line one more comma than the
// others.
inline const char* const kStopList = R"(G1,AM,0,-83.0100,40.0000,0,0,10,100 Depot Rd,GARAGE
1001,AM,1,-83.0050,40.0120,5,1,11,12 Elm St,REGULAR
DirStop4711,DIRSTOP,2,-82.9980,40.0160,0,0,4711,250 Oak Ave,DIRECTIONAL
1002,AM,3,-82.9910,40.0230,3,1.5,12,7 Pine Rd, Apt 2,REGULAR
SCH1,AM,4,-82.9900,40.0480,0,2,13,1 School Ln,SCHOOL
)";

// As the files are written: lines end in CR LF.
inline QString crlf(const char* text) {
    // Meant for text with bare LF ends; text already in CR LF would get a second CR.
    return QString::fromLatin1(text).replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// The run's rows once the trace is saved: "STOPID|RIDEKIND|RUNSEQ|TIME_AT_STOP", as runRows() gives them.
inline const QStringList kSavedRows = {"G1|AM|0|07:32:48", "1001|AM|1|07:35:18",
                                       "DirStop4711|DIRSTOP|2|07:35:18", "1002|AM|3|07:39:24",
                                       "SCH1|AM|4|07:45:00"};

}  // namespace zv::runwork::example
