#pragma once
// One school as the editor shows it and the store writes it, and the criteria of the school search.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <optional>

namespace zv::places {

struct SchoolRecord {
    QString school;  // the code
    QString name;
    QString campuskind;  // as chosen or typed; the save stores it only when the look-up knows it
    QString areamark;
    QString addr1, addr2, city, state, zip, country;
    QString phone, fax, email, contact, principal, secretary;
    std::array<std::optional<QTime>, 6> bellTimes;
    std::array<QString, 6> bellDescriptions;
    QString comment;  // as typed, not trimmed
    bool active = true;
    // Stored only: the position and the record activity.
    std::optional<double> xpos, ypos;
    QString statusChanged, createdBy, created, changedBy, changed;
};

// "AM Bell", "PM Bell", "AM Kindergarten Release", "PM Kindergarten Start" and two blanks.
std::array<QString, 6> defaultBellDescriptions();

// Both coordinates non-Null and non-zero: the school is on the map.
bool isLocated(const std::optional<double>& x, const std::optional<double>& y);

struct SchoolCriteria {
    QString name;  // the name begins with it (trimmed)
    QString campuskind;
    QString areamark;
    bool notOnMap = false;
    bool onMap = false;
    QStringList agetiers;  // the school has at least one of them
};

}  // namespace zv::places
