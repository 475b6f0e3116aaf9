/*
 * Builds a square street grid in metres and answers questions about it: names, zip codes, random
 * house addresses and geographic positions. The constructor fixes the grid size first, since
 * naming, zip areas and one-way streets depend on it, then adds the north-south segments, the
 * east-west ones with their random courts, and last an index of the segments that are not
 * arterials. Addresses refer to segments by position in the segment list, which does not change
 * after construction.
 */
#include "installation/demo/town.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "installation/demo/names.h"

namespace zv::install::demo {
namespace {

constexpr double MetresPerDegreeLatitude = 111320.0;
constexpr double SetBackMetres = 12.0;
constexpr int ZipBlocks = 40;  // a zip area is about 40 by 40 blocks
constexpr double CourtChance = 0.03;

// The middle third in whole numbers, both bounds left out: of 30 lines, 11 to 19 are downtown.
bool isDowntown(int index, int count) {
    return index > count / 3 && index < 2 * count / 3;
}

// Downtown, the side streets third and fourth after an arterial form one-way pairs.
int oneWayOf(int index, int count) {
    if (!isDowntown(index, count) || isArterial(index)) {
        return 0;
    }
    // Of 30 lines, 11 leaves 3 and runs along its segments, 12 leaves 4 and runs against them.
    // Segments are drawn northward and eastward, so 1 means north or east and -1 south or west.
    switch (index % 8) {
        case 3:
            return 1;
        case 4:
            return -1;
        default:
            return 0;
    }
}

}  // namespace

bool isArterial(int index) {
    return index % 8 == 0;
}

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

Town::Town(int segments, DemoRandom& random) {
    // A square grid of n lines each way has 2n(n - 1) segments, so n is near the root of half the
    // number wanted. For 1000, the root of 500 is 22.4, rounded up to 23, which gives 1012 before
    // courts. Zero or negative requests end at the minimum of 6.
    const int side = std::max(6, static_cast<int>(std::ceil(std::sqrt(std::max(segments, 1) / 2.0))));
    m_rows = side;
    m_columns = side;
    addColumnSegments();
    addRowSegments(random);
    // Runs after both add steps, as it records positions in the finished list. Courts are not
    // arterials and so are included.
    for (int i = 0; i < static_cast<int>(m_segments.size()); ++i) {
        if (!m_segments[i].arterial) {
            m_residential.push_back(i);
        }
    }
}

QString Town::columnName(int column) const {
    return ordinal(column + 1) + QStringLiteral(" ST");
}

QString Town::rowName(int row) const {
    const auto names = streetNames();
    const QString base = QString::fromLatin1(names[row % names.size()]);
    static const char* const Kinds[] = {" AVE", " DR", " LN", " WAY", " PL", " TER", " TRL", " PKWY"};
    if (isArterial(row)) {
        return base + QStringLiteral(" RD");
    }
    // Each pass through the names takes the next kind: row 1 is "MAPLE AVE" and row 62, the same
    // name one pass later, is "MAPLE DR".
    return base + QLatin1String(Kinds[(row / names.size()) % std::size(Kinds)]);
}

QString Town::zipAt(Point p) const {
    // Rounded up, so that a partly filled area at the east edge gets its own column: 60 columns
    // make 2.
    const int zoneColumns = (m_columns + ZipBlocks - 1) / ZipBlocks;
    const int zx = std::clamp(static_cast<int>(p.x / BlockMetres) / ZipBlocks, 0, zoneColumns - 1);
    const int zy = std::max(0, static_cast<int>(p.y / BlockMetres) / ZipBlocks);
    // Areas are numbered eastward, then northward. With 2 area columns, the point (5000, 4500)
    // lies in block 45 east and 40 north, so in area 1, 1, and gets 53190 + 1 * 2 + 1 = 53193.
    return QString::number(53190 + zy * zoneColumns + zx);
}

void Town::addColumnSegments() {
    for (int c = 0; c < m_columns; ++c) {
        for (int r = 0; r + 1 < m_rows; ++r) {
            Segment s;
            s.name = columnName(c);
            s.from = node(r, c);
            s.to = node(r + 1, c);
            // Numbers rise by 100 a block from the south edge: the first block has 101 to 199 on
            // the left, which is west here, and 100 to 198 on the right.
            const int base = (r + 1) * 100;
            s.fromLeft = base + 1;
            s.toLeft = base + 99;
            s.fromRight = base;
            s.toRight = base + 98;
            s.zip = zipAt({(s.from.x + s.to.x) / 2, (s.from.y + s.to.y) / 2});
            s.arterial = isArterial(c);
            s.speed = s.arterial ? 35 : 25;
            s.oneWay = oneWayOf(c, m_columns);
            m_segments.push_back(s);
        }
    }
}

void Town::addRowSegments(DemoRandom& random) {
    for (int r = 0; r < m_rows; ++r) {
        const QString name = rowName(r);
        for (int c = 0; c + 1 < m_columns; ++c) {
            Segment s;
            s.name = name;
            s.from = node(r, c);
            s.to = node(r, c + 1);
            const int base = (c + 1) * 100;
            s.fromLeft = base + 1;
            s.toLeft = base + 99;
            s.fromRight = base;
            s.toRight = base + 98;
            s.zip = zipAt({(s.from.x + s.to.x) / 2, (s.from.y + s.to.y) / 2});
            s.arterial = isArterial(r);
            s.speed = s.arterial ? 35 : 25;
            s.oneWay = oneWayOf(r, m_rows);
            // A court needs a block to its north, so the top row gets none, and its street must be
            // a two-way side street. The random draw stands last and is made only for blocks that
            // pass the other tests; reordering them changes which draws later blocks get.
            const bool court = !s.arterial && s.oneWay == 0 && r + 1 < m_rows && !isArterial(c) &&
                               random.chance(CourtChance);
            if (!court) {
                m_segments.push_back(s);
                continue;
            }
            // A court runs north from the middle of the block's south side and ends in the block.
            const Point middle{(s.from.x + s.to.x) / 2, s.from.y};
            // The street is split so that the court starts at a segment end. The halves share out
            // the numbers: block 300 becomes 301 to 349 and 351 to 399 on the left, 300 to 348 and
            // 350 to 398 on the right.
            Segment west = s;
            west.to = middle;
            west.toLeft = base + 49;
            west.toRight = base + 48;
            Segment east = s;
            east.from = middle;
            east.fromLeft = base + 51;
            east.fromRight = base + 50;
            Segment courtSegment;
            // Swaps the last word of the street's name: "MAPLE AVE" gives "MAPLE CT".
            courtSegment.name = QString(name).section(QLatin1Char(' '), 0, -2) + QStringLiteral(" CT");
            courtSegment.from = middle;
            courtSegment.to = {middle.x, middle.y + BlockMetres * 0.45};
            courtSegment.fromLeft = base + 1;
            courtSegment.toLeft = base + 19;
            courtSegment.fromRight = base;
            courtSegment.toRight = base + 18;
            courtSegment.zip = s.zip;
            courtSegment.speed = 15;
            courtSegment.court = true;
            m_segments.push_back(west);
            m_segments.push_back(east);
            m_segments.push_back(courtSegment);
        }
    }
}

Address Town::randomAddress(DemoRandom& random) const {
    Address address;
    address.segment = m_residential[random.below(static_cast<int>(m_residential.size()))];
    const Segment& s = m_segments[address.segment];
    const bool left = random.chance(0.5);
    const int from = left ? s.fromLeft : s.fromRight;
    const int to = left ? s.toLeft : s.toRight;
    // Steps of 2 keep the parity of the side: 301 to 399 offers 98 / 2 + 1 = 50 numbers, both ends
    // included.
    address.number = from + 2 * random.below((to - from) / 2 + 1);
    // The house lies along the segment in proportion to its number, but at least a twentieth of
    // the length from either end, 5.5 metres on a full block. A range of one number goes to the
    // middle, which avoids dividing by zero.
    const double t = std::clamp(to == from ? 0.5 : double(address.number - from) / (to - from), 0.05, 0.95);
    const double dx = s.to.x - s.from.x;
    const double dy = s.to.y - s.from.y;
    const double length = std::hypot(dx, dy);
    // Left of the direction of the line is the normal (-dy, dx).
    const double side = left ? 1.0 : -1.0;
    // Dividing by the length keeps the setback at 12 metres on short courts as well as full
    // blocks. On a northbound line, the left side moves 12 metres west.
    address.position = {s.from.x + t * dx - side * SetBackMetres * dy / length,
                        s.from.y + t * dy + side * SetBackMetres * dx / length};
    return address;
}

QString Town::addressText(const Address& address) const {
    return QString::number(address.number) + QLatin1Char(' ') + m_segments[address.segment].name;
}

LonLat Town::toLonLat(Point p) const {
    // A degree of longitude shrinks with the cosine of the latitude, here to about 82 km. The one
    // value serves the whole town, so the grid stays rectangular in degrees.
    const double metresPerDegreeLongitude =
        MetresPerDegreeLatitude * std::cos(Latitude * std::numbers::pi / 180.0);
    // The town's centre lies on the given latitude and longitude.
    return {Longitude + (p.x - width() / 2) / metresPerDegreeLongitude,
            Latitude + (p.y - height() / 2) / MetresPerDegreeLatitude};
}

}  // namespace zv::install::demo
