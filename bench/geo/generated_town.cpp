/*
 * Builds a made-up square town from a seed: a grid of street corners moved a little off true, a
 * segment with address ranges between neighbouring corners, addresses picked from those segments,
 * and a layer of school zones over the whole. The street name lists feed the rows, and the field
 * functions tell a reader of the street table which column holds what, so the column names there
 * and in the table must stay the same. Each address is stored beside the street it was made from,
 * by the same index, which lets a geocoder's answers be checked.
 */
#include "generated_town.h"

#include <cmath>
#include <random>

namespace zv::geo::bench {

namespace {

// The side of a block before its corners are moved; 172 blocks make an extent of 86,000 feet.
constexpr double kBlockFeet = 500;

const char* const kRoots[] = {"Maple",   "Oak",      "Cedar",   "Pine",     "Elm",     "Birch",
                              "Walnut",  "Chestnut", "Willow",  "Spruce",   "Hickory", "Aspen",
                              "Juniper", "Magnolia", "Poplar",  "Sycamore", "Laurel",  "Holly",
                              "Linden",  "Alder",    "Cypress", "Hawthorn", "Locust",  "Redwood"};
// A row takes one of these or none, so the 24 roots, 11 choices here and 8 types give 2,112
// different row names before they repeat.
const char* const kWords[] = {"Hill",   "Lake",   "River",  "Park",  "Mill",
                              "Spring", "Forest", "Meadow", "Ridge", "Brook"};
const char* const kTypes[] = {"St", "Ave", "Rd", "Dr", "Ln", "Blvd", "Ct", "Way"};
// Matches kTypes index by index, since a row picks its short and its long type with the same
// number.
const char* const kLongTypes[] = {"Street", "Avenue", "Road", "Drive", "Lane", "Boulevard", "Court", "Way"};

// The tens digit is looked at first, so that 11, 12 and 13 end in "th" (111 too) while 21 gives
// "21st" and 102 gives "102nd".
std::string ordinal(int n) {
    const int last = n % 10, tens = (n / 10) % 10;
    const char* ending = tens == 1 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    return std::to_string(n) + ending;
}

}  // namespace

StreetFields fullNameFields() {
    StreetFields fields;
    fields.street_name = "FULLNAME";
    fields.pre_dir = fields.street_type = fields.suf_dir = "";
    fields.from_left = "LFROMADD";
    fields.to_left = "LTOADD";
    fields.from_right = "RFROMADD";
    fields.to_right = "RTOADD";
    fields.left_zone = "ZIPL";
    fields.right_zone = "ZIPR";
    return fields;
}

// Starts from fullNameFields, so a change to the name, range or zip columns there reaches the
// generated town as well.
StreetFields generatedTownFields() {
    StreetFields fields = fullNameFields();
    fields.one_way = "ONEWAY";
    fields.speed = "SPEED";
    return fields;
}

// Needs at least one block. Corners, segments and addresses draw from one generator in turn, so an
// added or moved draw changes everything drawn after it, even with the same seed.
GeneratedTown generateTown(int blocks, std::size_t address_count, unsigned seed) {
    std::mt19937 random(seed);
    // Two neighbouring corners stay at least 380 feet apart along their street (500 less 60 at
    // each end), so the grid never folds over itself. Corners on the rim may lie up to 60 feet
    // outside the extent.
    std::uniform_real_distribution<double> jitter(-60, 60);
    GeneratedTown town;
    town.extent = blocks * kBlockFeet;
    town.streets.kind = ShapeKind::Line;
    // appendShapeRecord below is given its values in this order.
    town.streets.field_names = {"FULLNAME", "LFROMADD", "LTOADD", "RFROMADD", "RTOADD",
                                "ZIPL",     "ZIPR",     "ONEWAY", "SPEED"};
    town.streets.projection = projectionTextOfMapUnits(MapUnits::Feet);
    // One more corner than blocks on each side; corner (x, y) is stored at y * n + x.
    const int n = blocks + 1;
    std::vector<Point> corner(static_cast<std::size_t>(n * n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            corner[static_cast<std::size_t>(y * n + x)] = {x * kBlockFeet + jitter(random),
                                                           y * kBlockFeet + jitter(random)};
    // Rows are named streets (distinct names from roots, words and types); columns numbered avenues.
    std::vector<std::string> row_name(static_cast<std::size_t>(n)), row_long(static_cast<std::size_t>(n));
    // The row number is split like a number with mixed digits: the root changes with each row, the
    // word every 24 rows, the type every 264. Row 0 is "Maple St"; row 30 has root 6, word 1 and
    // type 0, which makes "Walnut Hill St".
    for (int y = 0; y < n; ++y) {
        const std::size_t r = static_cast<std::size_t>(y) % std::size(kRoots);
        const std::size_t w = (static_cast<std::size_t>(y) / std::size(kRoots)) % (std::size(kWords) + 1);
        const std::size_t t =
            (static_cast<std::size_t>(y) / std::size(kRoots) / (std::size(kWords) + 1)) % std::size(kTypes);
        const std::string base = std::string(kRoots[r]) + (w ? std::string(" ") + kWords[w - 1] : "");
        row_name[static_cast<std::size_t>(y)] = base + " " + kTypes[t];
        row_long[static_cast<std::size_t>(y)] = base + " " + kLongTypes[t];
    }
    struct Block {
        std::string name, written;
        int64_t low;
    };
    std::vector<Block> blocks_made;
    const auto add = [&](Point a, Point b, const std::string& name, const std::string& written, int64_t low) {
        // The town is cut by x into three zip bands, 55500 to 55502. A segment starting on or
        // beyond the right edge gets 55503, and one slightly left of zero is truncated into band
        // 0.
        const std::string zip = "5550" + std::to_string(static_cast<int>(a.x / town.extent * 3));
        const int one_way = random() % 10 == 0 ? 1 : 0;
        // Odd numbers go to the left side and even ones to the right: with low 300, 301 to 399 and
        // 300 to 398.
        appendShapeRecord(town.streets, {{a, b}},
                          {name, std::to_string(low + 1), std::to_string(low + 99), std::to_string(low),
                           std::to_string(low + 98), zip, zip, std::to_string(one_way),
                           std::to_string(random() % 4 == 0 ? 35 : 25)});
        blocks_made.push_back({name, written, low});
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < blocks; ++x)
            add(corner[static_cast<std::size_t>(y * n + x)], corner[static_cast<std::size_t>(y * n + x + 1)],
                row_name[static_cast<std::size_t>(y)], row_long[static_cast<std::size_t>(y)], (x + 1) * 100);
    // Avenues are numbered from 1, and their short and long forms are the same text. Their ranges
    // grow with y as those of the rows grow with x.
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < blocks; ++y) {
            const std::string name = ordinal(x + 1) + " Ave";
            add(corner[static_cast<std::size_t>(y * n + x)],
                corner[static_cast<std::size_t>((y + 1) * n + x)], name, name, (y + 1) * 100);
        }

    for (std::size_t i = 0; i < address_count; ++i) {
        const Block& block = blocks_made[random() % blocks_made.size()];
        // Gives low + 1 to low + 98, so 301 to 398 for low 300; every such number lies in the
        // range of one of the two sides.
        const int64_t number = block.low + 1 + static_cast<int64_t>(random() % 98);
        std::string street = random() % 3 == 0 ? block.written : block.name;
        if (i % 10 == 0) {
            // One slip in a letter of the name.
            std::size_t at = random() % street.size();
            // Moves on to the next letter, wrapping at the end, so digits and spaces are left
            // alone. It ends because every street name here has letters. The new letter can by
            // chance be the old one.
            while (!std::isalpha(static_cast<unsigned char>(street[at])))
                at = (at + 1) % street.size();
            street[at] = static_cast<char>('a' + random() % 26);
        }
        std::string address = std::to_string(number) + " " + street;
        if (i % 7 == 0)
            address += " Apt " + std::to_string(1 + random() % 12);
        town.addresses.push_back(std::move(address));
        // The short name goes in, without the slip or the long type, as the answer to check
        // against.
        town.streets_meant.push_back(block.name);
    }

    // School zones: a grid of ragged polygons, each with a hole in one of four.
    town.zones.kind = ShapeKind::Polygon;
    town.zones.field_names = {"SCHOOL"};
    const int zones = 6;
    const double size = town.extent / zones;
    for (int zy = 0; zy < zones; ++zy)
        for (int zx = 0; zx < zones; ++zx) {
            const Point centre{(zx + 0.5) * size, (zy + 0.5) * size};
            std::vector<Point> ring;
            for (int k = 0; k < 240; ++k) {
                const double angle = -2 * M_PI * k / 240;  // clockwise
                // The radius runs from 0.54 to 0.70 of the cell's size. That is past the cell's
                // edge at 0.5, so neighbouring zones overlap, but short of its corner at 0.707, so
                // a few places lie in no zone. Adding zx turns the waves, so the columns differ in
                // shape.
                const double r = size * (0.62 + 0.08 * std::sin(angle * 7 + zx));
                ring.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
            }
            ring.push_back(ring.front());
            std::vector<std::vector<Point>> parts = {ring};
            if ((zx + zy) % 4 == 0) {
                std::vector<Point> hole;
                for (int k = 0; k <= 60; ++k) {
                    // The hole turns the other way from the outer ring, as shapefiles tell holes
                    // from outlines. The loop includes 60, so the last point comes back to the
                    // first and closes it.
                    const double angle = 2 * M_PI * k / 60;
                    hole.push_back(
                        {centre.x + size * 0.1 * std::cos(angle), centre.y + size * 0.1 * std::sin(angle)});
                }
                parts.push_back(hole);
            }
            appendShapeRecord(town.zones, parts, {"Z" + std::to_string(zy * zones + zx)});
        }
    return town;
}

// Points lie evenly over the square from 0 to the extent. The same town, count and seed give the
// same points, so callers wanting separate sets must pass different seeds.
std::vector<Point> randomPointsInTown(const GeneratedTown& town, std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(0, town.extent);
    std::vector<Point> points(count);
    for (Point& p : points)
        p = {coordinate(random), coordinate(random)};
    return points;
}

}  // namespace zv::geo::bench
