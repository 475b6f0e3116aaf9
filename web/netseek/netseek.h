#pragma once
// clsNetseek: the geocoding and stop-search component of the public look-up. One instance serves
// one request: its properties are set, PrepareGeocoder readies it, MatchAddress turns the typed
// address into a point, GetSchool and GetWALKZONE test the point against the grade group's
// polygon files, and ExecuteSearch lists the stops near it from the stop layer, which
// CreateStopLayer builds from the routing file. No member throws: a failure is the member's
// failure result and ErrorText.
//
// The street network and its geocoder, the polygon files and the stop layer are read once per
// file and kept in memory until the file changes, shared by every instance (see shared_files.h).

#include "geo/geocoder.h"

#include <array>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

namespace zv::web {

// X, Y; both -9999 when the address was not found.
using NetseekPoint = std::array<double, 2>;
inline constexpr double NotFoundCoordinate = -9999;

struct LoadedStreets;

class clsNetseek {
public:
    // Properties, stored as given.
    std::string ShapefileDirectory;  // ends with the separator
    std::string ShapefileName;       // the street file, without extension
    std::string ESRIGeoPath;         // folder prefix of the geocoding rule files
    std::string FromLeft, FromRight, ToLeft, ToRight, LeftZone, RightZone;
    std::string StreetName, PreType, PreDir, StreetType, SufDir;
    std::string UseZip;  // "Y" exactly: match with the zip of each side
    std::string MinScore, Spelling, Offset, Squeeze;
    std::string ShowStopDescAddrBoth;  // what a stop line shows: "BOTH", "ADDR" or the description

    const std::string& ErrorText() const { return m_errorText; }
    const std::vector<std::string>& PUStops() const { return m_puStops; }
    const std::vector<std::string>& DOStops() const { return m_doStops; }
    // Why the last MatchAddress found what it found.
    geo::MatchStatus LastMatchStatus() const { return m_lastStatus; }

    std::string PrepareGeocoder();
    NetseekPoint MatchAddress(const std::string& strAddress, const std::string& ZIP);
    std::string GetSchool(const NetseekPoint& pt, const std::string& bndry);
    std::string GetWALKZONE(const NetseekPoint& pt, const std::string& WALKZONE, const std::string& SCHOOL);
    std::string CreateStopLayer(const std::string& DataPath);
    void DeleteStopLayer(const std::string& lyrName);
    // Whether every file of the stop layer is in ShapefileDirectory: a layer with a file missing is
    // none, and the next build replaces what is left of it.
    bool StopLayerIsWhole() const;
    std::string ExecuteSearch(const NetseekPoint& pt, const std::string& strSearchDist,
                              const std::string& sName, const std::string& strSCHOOL,
                              bool blnSCHOOLINSTOPASSIGN, const std::vector<std::string>& strRIDEKINDS,
                              int i);

    // The name of the stop layer that the look-up builds and searches.
    static constexpr const char* StopLayerName = "Stops";
    // Held exclusively while a stop layer is written or deleted, shared while one is read, so that
    // nobody reads a layer half written. One for the process: there is one map folder.
    static std::shared_mutex& stopLayerLock();

private:
    std::string fail(const char* member, const std::string& detail);
    std::string failWith(const char* member, const std::exception& e);
    bool prepared(const char* member);
    std::string layerPath(const std::string& name) const;

    std::string m_errorText;
    std::vector<std::string> m_puStops, m_doStops;
    std::shared_ptr<const LoadedStreets> m_streets;
    geo::GeocodeSettings m_settings;
    geo::MatchStatus m_lastStatus = geo::MatchStatus::NotFound;
};

// "7:35:00 AM" of a stored time ("07:35:00", or a date and time); the text itself when it is none.
std::string twelveHourTime(const std::string& stored);

// One stop line by `ShowStopDescAddrBoth`: "7:35 AM - 12 Oak St, Bus #4".
std::string stopLine(const std::string& show, const std::string& stopTime, const std::string& address,
                     const std::string& description, const std::string& vehicle);

}  // namespace zv::web
