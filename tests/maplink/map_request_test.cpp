/*
 * Checks the text form of map requests and map replies in both directions: a request line is
 * parsed into a script name and typed arguments, arguments are built back into such a line, and
 * replies are written and read. The tests go from fixed texts through built ones to randomly
 * damaged ones, where parsing what the builder wrote must give the same request again. A refused
 * request text has to leave the request empty and fill in the error. The tests share no state.
 */
#include "platform/maplink/map_request.h"
#include "platform/maplink/map_reply.h"

#include <gtest/gtest.h>

#include <random>

using namespace zv::maplink;

TEST(MapRequest, ParsesTheRequestsAsTheSuiteWritesThem) {
    // The text has two blanks before True and a lower-case false, so neither spacing nor the case
    // of a bare word may change the result.
    const MapParseResult parsed = parseMapRequest(
        uR"(av.Run("Show.ShowPoints", {"Students",  True, "/srv/prog/students.avl", "SELECT * FROM STOP WHERE STOPTYPE = 'REGULAR'", "MS Access Zivavid", "DATABASE='/srv/data/Zivavid.mdb'", false}))");
    // A failed ASSERT leaves the test here, so the dereference below never meets an empty request,
    // and the parser's error is printed.
    ASSERT_TRUE(parsed.request) << parsed.error.toStdString();
    const MapRequest& r = *parsed.request;
    EXPECT_EQ(r.script, u"Show.ShowPoints");
    ASSERT_EQ(r.arguments.size(), 7u);
    EXPECT_EQ(r.text(0), u"Students");
    EXPECT_TRUE(r.flag(1));
    EXPECT_EQ(r.text(3), u"SELECT * FROM STOP WHERE STOPTYPE = 'REGULAR'");
    EXPECT_EQ(r.text(5), u"DATABASE='/srv/data/Zivavid.mdb'");
    EXPECT_FALSE(r.flag(6));
    EXPECT_FALSE(r.totalShown);

    // No blank after the comma, a prefix, bare words in any case, no arguments.
    const auto dead = parseMapRequest(uR"(av.Run("AssignDead",{"/srv/prog/"}))");
    ASSERT_TRUE(dead.request);
    EXPECT_EQ(dead.request->text(0), u"/srv/prog/");
    const auto prefixed =
        parseMapRequest(uR"(TotalShown = av.Run("Geo.BatchGeoCode", {" 80", TRUE, FALSE}))");
    ASSERT_TRUE(prefixed.request);
    EXPECT_TRUE(prefixed.request->totalShown);
    // The blank inside the quotes belongs to the value and must survive; mapNumberText(80) gives
    // just this text.
    EXPECT_EQ(prefixed.request->text(0), u" 80");
    EXPECT_TRUE(prefixed.request->flag(1));
    EXPECT_FALSE(prefixed.request->flag(2));
    const auto none = parseMapRequest(uR"(av.Run("FindAddr_Open", {}))");
    ASSERT_TRUE(none.request);
    EXPECT_TRUE(none.request->arguments.empty());
}

TEST(MapRequest, ABuiltRequestCarriesQuotesAndLineBreaksUnchanged) {
    // Inside this one argument stand quotes, a closing brace and parenthesis, a second av.Run and
    // a line break. If quoting failed, one of them would end the argument or the request early.
    const QString typed = QStringLiteral("O\"Hara\", True}) ; av.Run(\"x\n'y'");
    const QString text = buildMapRequest(
        QStringLiteral("Show.ShowPoints"),
        {MapArgument::ofText(typed), MapArgument::ofFlag(true), MapArgument::ofText({})}, true);
    // A quote within an argument is doubled, so O"Hara is written as O""Hara.
    EXPECT_TRUE(text.startsWith(u"TotalShown = av.Run(\"Show.ShowPoints\", {\"O\"\"Hara"));
    // Every argument follows its comma with one blank, the first as the others.
    EXPECT_EQ(buildMapRequest(QStringLiteral("Geo.BatchGeoCode"),
                              {MapArgument::ofText(QStringLiteral("MS Access Zivavid")),
                               MapArgument::ofText(QStringLiteral("DATABASE='/d/Zivavid.mdb'")),
                               MapArgument::ofFlag(true)},
                              true),
              QStringLiteral("TotalShown = av.Run(\"Geo.BatchGeoCode\", {\"MS Access Zivavid\", "
                             "\"DATABASE='/d/Zivavid.mdb'\", True})"));
    const MapParseResult parsed = parseMapRequest(text);
    ASSERT_TRUE(parsed.request) << parsed.error.toStdString();
    ASSERT_EQ(parsed.request->arguments.size(), 3u);
    EXPECT_EQ(parsed.request->text(0), typed);
    EXPECT_TRUE(parsed.request->flag(1));
    // Qt treats a null and an empty QString as equal, so this holds whichever of the two the
    // parser returns.
    EXPECT_EQ(parsed.request->text(2), QString());
    // The line end inside the quotes does not end the request.
    EXPECT_EQ(findRequestEnd(text.toUtf8()), -1);
    // The end is a byte offset into the UTF-8 data, not a character count. Here it equals the
    // length of the request itself, so it falls on the \r and leaves "next" outside.
    EXPECT_EQ(findRequestEnd((text + QStringLiteral("\r\nnext")).toUtf8()), text.toUtf8().size());
}

TEST(MapRequest, RefusesWhatIsNoRequest) {
    // Besides missing closers, the list has an unknown bare word, a missing and a trailing comma,
    // an empty script name, a second request after a complete one, and a prefix without its equals
    // sign.
    const char16_t* bad[] = {
        u"",
        u"av.Run",
        u"Run(\"ShowMap\", {\"\"})",
        u"av.Run(\"ShowMap\", {\"\"}",
        u"av.Run(\"ShowMap\", {\"unclosed})",
        u"av.Run(\"ShowMap\", {yes})",
        u"av.Run(\"ShowMap\", {\"a\" \"b\"})",
        u"av.Run(\"ShowMap\", {\"a\",})",
        u"av.Run(\"\", {})",
        u"av.Run(\"ShowMap\", {}) ; av.Run(\"AssignDead\", {})",
        u"TotalShown av.Run(\"ShowMap\", {})",
    };
    for (const char16_t* text : bad) {
        const MapParseResult parsed = parseMapRequest(QStringView(text));
        EXPECT_FALSE(parsed.request) << QString::fromUtf16(text).toStdString();
        EXPECT_FALSE(parsed.error.isEmpty());
    }
}

TEST(MapRequest, SurvivesMutatedInput) {
    const QByteArray seed = QByteArrayLiteral(
        R"(TotalShown = av.Run("Geo.BatchGeoCode", {"MS Access Zivavid",  "DATABASE='/d/Zivavid.mdb'", "SELECT ""x"" FROM T", "/p/", True, false}))");
    // The fixed seed gives the same series of damaged texts on every run, so a failing round can
    // be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 20000; ++round) {
        QByteArray text = seed;
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e) {
            // The + 1 lets an insert append at the end and keeps the divisor above zero once a cut
            // has emptied the text. Since at may equal the size, removing and overwriting check it
            // first.
            const int at = static_cast<int>(random() % (text.size() + 1));
            switch (random() % 4) {
                case 0:
                    text.insert(at, static_cast<char>(random() % 256));
                    break;
                case 1:
                    if (at < text.size()) {
                        text.remove(at, 1);
                    }
                    break;
                case 2:
                    if (at < text.size()) {
                        text[at] = "\"{},() \r\n"[random() % 9];
                    }
                    break;
                default:
                    text = text.left(at);
            }
        }
        // Inserted bytes may break the UTF-8; fromUtf8 puts replacement characters there, so the
        // parser still gets a well-formed QString.
        const MapParseResult parsed = parseMapRequest(QString::fromUtf8(text));
        if (parsed.request) {
            // Whatever parses, rebuilds to a text that parses to the same request.
            const MapParseResult again = parseMapRequest(buildMapRequest(*parsed.request));
            ASSERT_TRUE(again.request);
            EXPECT_EQ(*again.request, *parsed.request);
        } else {
            EXPECT_FALSE(parsed.error.isEmpty());
        }
        // This gets the raw bytes, valid UTF-8 or not; the call only has to return.
        findRequestEnd(text);
    }
}

TEST(MapRequest, NumbersAsTheRequestersWriteThem) {
    // A number that is not negative has a blank where the minus sign would stand, and the zero
    // before the decimal point is dropped, so 0.5 becomes " .5".
    EXPECT_EQ(mapNumberText(80), u" 80");
    EXPECT_EQ(mapNumberText(1320.5), u" 1320.5");
    EXPECT_EQ(mapNumberText(0.5), u" .5");
    EXPECT_EQ(mapNumberText(-3), u"-3");
    EXPECT_EQ(mapNumberText(0), u" 0");
}

TEST(MapReply, LinesReadBack) {
    EXPECT_EQ(MapReply::okay().line(), u"OK");
    // A reply is a single line, so the line break in the message turns into a blank. Reading the
    // line back therefore gives the flattened message, not the one passed in.
    const MapReply failure = MapReply::failure(3000, QStringLiteral("The SQL is\nnot a SELECT"));
    EXPECT_EQ(failure.line(), u"ERR 3000 The SQL is not a SELECT");
    EXPECT_EQ(parseMapReply(failure.line()),
              MapReply::failure(3000, QStringLiteral("The SQL is not a SELECT")));
    EXPECT_EQ(parseMapReply(u"OK"), MapReply::okay());
    EXPECT_FALSE(parseMapReply(u"ERR x y"));
    EXPECT_FALSE(parseMapReply(u"maybe"));
}
