-- VOSTREL.mdb: users and rights. The suite only reads it; the installation program maintains it.
-- No user or password is built in. A password is kept only as an Argon2id hash, and each user has a
-- signing identity (a salt and a public key) from which a sign-on proof is checked.
PRAGMA user_version = 1;

CREATE TABLE VORDU (
    USERID TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    PASSWORDHASH TEXT NOT NULL,
    SIGNSALT BLOB,
    SIGNKEY BLOB
);

CREATE TABLE VORDPP (
    PRODUCT TEXT COLLATE NOCASE NOT NULL,
    RIGHTCODE TEXT COLLATE NOCASE NOT NULL,
    DESCRIPTION TEXT COLLATE NOCASE,
    PRIMARY KEY (PRODUCT, RIGHTCODE)
);

-- A user with no row for the product "ZIVAVID" is refused.
CREATE TABLE VORDU_PP (
    USERID TEXT COLLATE NOCASE NOT NULL,
    PRODUCT TEXT COLLATE NOCASE NOT NULL,
    RIGHTCODE TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (USERID, PRODUCT, RIGHTCODE)
);

-- The codes that the run and route windows test; the main menu's codes are added from its item table.
INSERT INTO VORDPP (PRODUCT, RIGHTCODE, DESCRIPTION) VALUES
    ('ZIVAVID', 'RTG150', 'Route search: New'),
    ('ZIVAVID', 'RTG160', 'Route window: OK, Add / Remove Runs, Edit Run'),
    ('ZIVAVID', 'RTG170', 'Route search: Delete'),
    ('ZIVAVID', 'RTG190', 'Route search: Group Change'),
    ('ZIVAVID', 'RTG200', 'Route window: Print'),
    ('ZIVAVID', 'RTG210', 'Run search: New'),
    ('ZIVAVID', 'RTG220', 'Run editing'),
    ('ZIVAVID', 'RTG230', 'Run search: Delete'),
    ('ZIVAVID', 'RTG240', 'Route window: Add / Remove Runs and Edit Run, with RTG220'),
    ('ZIVAVID', 'RTG250', 'Run search: Change Bell Times'),
    ('ZIVAVID', 'RTG260', 'Run search: Group Change'),
    ('ZIVAVID', 'RTG270', 'Print in the run search and the run editor''s stop list'),
    ('ZIVAVID', 'VJM720', 'Moving bars on the route time line');
