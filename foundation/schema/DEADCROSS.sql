-- DEADCROSS.mdb: the dead-head travel matrix between destinations and run end points.
-- One row serves both directions; a destination off the street network has the one row (id, -3, -3, -3).
PRAGMA user_version = 1;

CREATE TABLE DEADHEAD_CROSS (
    DEST_INT_STOPID INTEGER,
    ENDPOINT_INT_STOPID INTEGER,
    TRAVEL_MINUTES REAL,
    TRAVEL_MILES REAL
);
CREATE INDEX DEADHEAD_CROSS_PAIR ON DEADHEAD_CROSS (DEST_INT_STOPID, ENDPOINT_INT_STOPID);
