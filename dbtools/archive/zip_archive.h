#pragma once
// The backup archive: a zip file of deflated database files that any unzip tool opens, written in
// one step (a temporary file beside it and a rename) and read entry by entry with every check the
// format gives (sizes, CRC).

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zv::dbtools {

struct ArchiveEntry {
    QString name;  // the entry's name, without a folder
    const unsigned char* data = nullptr;
    qint64 size = 0;
};

// Who watches an archive being written: told how far it is (0 to 1, on the writing thread, about
// every hundredth), and able to stop it by setting the flag from any thread.
struct ArchiveWatch {
    std::function<void(double)> progress;
    std::shared_ptr<const std::atomic_bool> cancelled;
    bool isCancelled() const { return cancelled && cancelled->load(); }
};

// Writes `path` holding the entries. A failure (a full disk among them) or a cancellation throws
// zv::Error naming the file and leaves an earlier archive of that name as it was, with no temporary
// file behind.
void writeArchive(const QString& path, const std::vector<ArchiveEntry>& entries,
                  const ArchiveWatch& watch = {});

class ArchiveReader {
public:
    // Opens and checks the archive's directory. Throws zv::Error naming the file when it is missing, not
    // an archive, truncated or damaged.
    explicit ArchiveReader(const QString& path);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    struct Entry {
        qint64 index = 0;
        QString name;
        qint64 size = 0;
    };
    // The entry of exactly this name at the top of the archive, without regard to case; an entry
    // inside a folder of the archive is not it. Throws zv::Error when two entries have the name.
    std::optional<Entry> find(const QString& name) const;
    // Writes the entry's bytes to `target` (a new file, owner only). Throws zv::Error, with `target`
    // removed, when the entry is damaged (its CRC or size disagree) or the file cannot be written.
    void extract(const Entry& entry, const QString& target) const;

    const QString& path() const { return m_path; }

private:
    QString m_path;
    struct Zip;
    std::unique_ptr<Zip> m_zip;
};

}  // namespace zv::dbtools
