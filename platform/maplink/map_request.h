#pragma once
// The texts of map requests: av.Run("<script>", {<arguments>}), optionally after "TotalShown = ".
// Arguments are quoted texts (a " inside is doubled) or the bare words True and false. The
// builder escapes what callers pass; the parser only splits the text, it never evaluates it.

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace zv::maplink {

struct MapArgument {
    enum class Kind { Text, Flag };
    Kind kind = Kind::Text;
    QString text;  // Text: as sent, quotes undoubled
    bool flag = false;

    static MapArgument ofText(QString value) { return {Kind::Text, std::move(value), false}; }
    static MapArgument ofFlag(bool value) { return {Kind::Flag, {}, value}; }
    bool operator==(const MapArgument&) const = default;
};

struct MapRequest {
    QString script;
    std::vector<MapArgument> arguments;
    bool totalShown = false;  // the "TotalShown = " prefix; carries no meaning for the map

    // The argument's text, or "True"/"false" for a flag; empty past the end.
    QString text(std::size_t index) const;
    // A flag argument, or a text that reads True/Yes (any case, trimmed).
    bool flag(std::size_t index) const;
    bool operator==(const MapRequest&) const = default;
};

// A quoted argument: "O""Hara" for O"Hara. Line breaks are kept as they are.
QString quoteMapText(const QString& value);

// The request text as the suite sends it: arguments joined by ", ", texts quoted, flags bare.
QString buildMapRequest(const MapRequest& request);
QString buildMapRequest(const QString& script, const std::vector<MapArgument>& arguments,
                        bool totalShown = false);

// Numbers as the requesters write them: a leading blank unless negative, no exponent, no
// trailing zeros after the point and none before it below one (" 80", " 1320.5", " .5", "-3").
QString mapNumberText(double value);

struct MapParseResult {
    std::optional<MapRequest> request;
    QString error;  // why the text is no request, when `request` is empty
};

// Splits one request text (without its line end). Blanks may stand between any two tokens.
MapParseResult parseMapRequest(QStringView text);

// The end of the first request in `buffer`: the index of the first line end (CR or LF) outside
// double quotes, or -1 when the buffer holds no complete request yet.
qsizetype findRequestEnd(QByteArrayView buffer);

}  // namespace zv::maplink
