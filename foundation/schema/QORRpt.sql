-- QORRpt.mdb: the report catalogue. The layouts lie in RouteRpts of the data folder.
PRAGMA user_version = 1;

CREATE TABLE RptProfile (
    ID TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    RptName TEXT COLLATE NOCASE,
    RptDesc TEXT COLLATE NOCASE,
    RptFormat TEXT COLLATE NOCASE,
    RptSub TEXT COLLATE NOCASE,
    RptSubSub TEXT COLLATE NOCASE,
    RptSubSub2 TEXT COLLATE NOCASE,
    RptAlias TEXT COLLATE NOCASE,
    Standard INTEGER NOT NULL DEFAULT 0,
    GetSQL INTEGER NOT NULL DEFAULT 0,
    BuildWork INTEGER NOT NULL DEFAULT 0
);

-- A profile without a row here is never listed.
CREATE TABLE RptEnroll (
    ID TEXT COLLATE NOCASE NOT NULL,
    "Group" TEXT COLLATE NOCASE NOT NULL,
    Product TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (ID, "Group", Product)
);
CREATE INDEX RptEnroll_Group_Product ON RptEnroll ("Group", Product);

CREATE TABLE RptGroup (
    "Group" TEXT COLLATE NOCASE NOT NULL,
    Product TEXT COLLATE NOCASE NOT NULL,
    Description TEXT COLLATE NOCASE,
    PRIMARY KEY ("Group", Product)
);
INSERT INTO RptGroup ("Group", Product, Description) VALUES
    ('RUNSEARCH', 'ZIVAVID', 'Reports of the Run Search'),
    ('RUNS', 'ZIVAVID', 'Reports of a Run'),
    ('RUNDIR', 'ZIVAVID', 'Directions of a Run'),
    ('STUDENTSEARCH', 'ZIVAVID', 'Reports of the Student Search'),
    ('STUDENT', 'ZIVAVID', 'Reports of a Student');

-- The delivered reports: ID is the alias, and a user's copy names its files the same way.
CREATE TEMP TABLE Delivered (ID TEXT, RptName TEXT, Subs INTEGER);
INSERT INTO Delivered VALUES
    ('RunRpt', 'Run List', 0),
    ('RunSumRpt_School', 'Run Summary by School', 0),
    ('RunSumRpt_Ridekind', 'Run Summary by Trip Type', 0),
    ('RunSumRpt_Legclan', 'Run Summary by Run Family', 0),
    ('RunSumRpt_Vehicle', 'Run Summary by Vehicle', 0),
    ('SimpleRunStop', 'Simple Run / Stop Report', 0),
    ('RunStopList_Short1', 'Run / Stop Short List Report', 0),
    ('RunStopStudent', 'Run / Student List Report', 1),
    ('RunStopStudentStartTime', 'Run / Student List by Route and Start Time', 1),
    ('RunStopStudent2', 'Run / Student List Report 2', 2),
    ('RunStopStudentDriver', 'Driver Instruction Report', 3),
    ('VeryBriefDir', 'Very Brief Directions', 0),
    ('BriefDir', 'Brief Directions', 0),
    ('DetailDir', 'Detailed Directions', 0),
    ('Student1Line', 'Student Report - 1 Line', 0),
    ('Student2Line', 'Student Report - 2 Line', 0),
    ('StudentTrans1', 'Student''s Transportation Profile', 0),
    ('StuTrans', 'Student Transportation', 2),
    ('StuTransbySchoolGrade', 'Student Transportation by School and Grade', 2),
    ('StuTransbyBus', 'Student Transportation by Bus', 2);
INSERT INTO RptProfile (ID, RptName, RptDesc, RptFormat, RptSub, RptSubSub, RptSubSub2, RptAlias, Standard)
    SELECT ID, RptName, RptName, ID || '.rpx',
           CASE WHEN Subs >= 1 THEN ID || 'Sub.rpx' END,
           CASE WHEN Subs >= 2 THEN ID || 'SubSub.rpx' END,
           CASE WHEN Subs >= 3 THEN ID || 'SubSub2.rpx' END,
           ID, 1
    FROM Delivered;
CREATE TEMP TABLE Enrolled (ID TEXT, "Group" TEXT);
INSERT INTO Enrolled VALUES
    ('RunRpt', 'RUNSEARCH'), ('RunSumRpt_School', 'RUNSEARCH'), ('RunSumRpt_Ridekind', 'RUNSEARCH'),
    ('RunSumRpt_Legclan', 'RUNSEARCH'), ('RunSumRpt_Vehicle', 'RUNSEARCH'),
    ('SimpleRunStop', 'RUNSEARCH'), ('SimpleRunStop', 'RUNS'),
    ('RunStopList_Short1', 'RUNSEARCH'), ('RunStopList_Short1', 'RUNS'),
    ('RunStopStudent', 'RUNSEARCH'), ('RunStopStudent', 'RUNS'),
    ('RunStopStudentStartTime', 'RUNSEARCH'),
    ('RunStopStudent2', 'RUNS'),
    ('RunStopStudentDriver', 'RUNS'),
    ('VeryBriefDir', 'RUNSEARCH'), ('VeryBriefDir', 'RUNDIR'),
    ('BriefDir', 'RUNSEARCH'), ('BriefDir', 'RUNDIR'),
    ('DetailDir', 'RUNSEARCH'), ('DetailDir', 'RUNDIR'),
    ('Student1Line', 'STUDENTSEARCH'), ('Student1Line', 'STUDENT'),
    ('Student2Line', 'STUDENTSEARCH'), ('Student2Line', 'STUDENT'),
    ('StudentTrans1', 'STUDENTSEARCH'), ('StudentTrans1', 'STUDENT'),
    ('StuTrans', 'STUDENTSEARCH'), ('StuTrans', 'STUDENT'),
    ('StuTransbySchoolGrade', 'STUDENTSEARCH'),
    ('StuTransbyBus', 'STUDENTSEARCH');
INSERT INTO RptEnroll (ID, "Group", Product) SELECT ID, "Group", 'ZIVAVID' FROM Enrolled;
DROP TABLE Delivered;
DROP TABLE Enrolled;
