#pragma once
// The map's one-line answer to a request: "OK" or "ERR <number> <text>".

#include <QString>
#include <QStringView>
#include <optional>

namespace zv::maplink {

// Error numbers of the map side (the link's own are zv::ErrMapNotRunning and zv::ErrMapTimeout).
enum MapErrorNumber : int {
    ErrMalformedRequest = 93,
    ErrUnknownScript = 438,
    ErrWrongArguments = 450,
    ErrRequestTooLong = 7,
};

struct MapReply {
    enum class Status { Ok, Failed, Cancelled };
    Status status = Status::Ok;
    int number = 0;
    QString text;

    static MapReply okay() { return {}; }
    static MapReply failure(int number, QString text) { return {Status::Failed, number, std::move(text)}; }
    static MapReply cancelled() { return {Status::Cancelled, 0, {}}; }

    bool ok() const { return status == Status::Ok; }
    bool isCancelled() const { return status == Status::Cancelled; }
    // The reply line, without its line end; line breaks in the text become blanks.
    QString line() const;
    bool operator==(const MapReply&) const = default;
};

// Reads a reply line; empty when it is neither OK nor ERR with a number.
std::optional<MapReply> parseMapReply(QStringView line);

}  // namespace zv::maplink
