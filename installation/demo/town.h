#pragma once
// The demo town's streets: a grid of blocks with arterials every eighth street (roads east and west),
// numbered streets running north and south, named avenues east and west, courts that end in the blocks, and
// one-way pairs downtown. Worked out in metres east and north of the south-west corner; stored in degrees.

#include <QString>
#include <vector>

#include "installation/demo/demo_random.h"

namespace zv::install::demo {

struct Point {
    double x = 0;  // metres east
    double y = 0;  // metres north
};

double distance(Point a, Point b);

struct LonLat {
    double lon = 0;
    double lat = 0;
};

struct Segment {
    QString name;  // "5TH ST", "OAK AVE", "OAK CT"
    Point from;
    Point to;
    // House numbers on each side, seen along the line: odd on the left, even on the right.
    int fromLeft = 0;
    int toLeft = 0;
    int fromRight = 0;
    int toRight = 0;
    QString zip;
    int oneWay = 0;  // 1 along the line, -1 against it, 0 both ways
    int speed = 25;  // miles an hour
    bool arterial = false;
    bool court = false;
};

// Where a house number lies on a segment, set back from the centre line on its side.
struct Address {
    int segment = 0;
    int number = 0;
    Point position;
};

class Town {
public:
    static constexpr double BlockMetres = 110.0;
    static constexpr double Latitude = 42.58;
    static constexpr double Longitude = -87.85;

    // About `segments` street segments (never fewer than a 6 by 6 grid).
    Town(int segments, DemoRandom& random);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    double width() const { return (m_columns - 1) * BlockMetres; }
    double height() const { return (m_rows - 1) * BlockMetres; }
    Point node(int row, int column) const { return {column * BlockMetres, row * BlockMetres}; }
    QString columnName(int column) const;  // north-south streets
    QString rowName(int row) const;        // east-west streets
    QString zipAt(Point p) const;

    const std::vector<Segment>& segments() const { return m_segments; }
    // The segments people live on: every street but the arterials.
    const std::vector<int>& residential() const { return m_residential; }

    // A house on a random residential segment and side, with the parity of its side.
    Address randomAddress(DemoRandom& random) const;
    QString addressText(const Address& address) const;

    LonLat toLonLat(Point p) const;

private:
    void addColumnSegments();
    void addRowSegments(DemoRandom& random);

    int m_rows = 0;
    int m_columns = 0;
    std::vector<Segment> m_segments;
    std::vector<int> m_residential;
};

bool isArterial(int index);

}  // namespace zv::install::demo
