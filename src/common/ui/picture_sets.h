#pragma once

#include <QChar>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <unordered_map>
#include <vector>

// A folder of "*.bmp" pictures looked up by name (the ball pictures of the
// charts, value grids and the number picker). The folder is listed at
// start, but a picture is decoded only when it is first looked up: a start
// needs a few dozen of the eight hundred, and decoding them all cost the
// first paint of the main window more than anything else.
//
// Pictures are kept in buckets by the first character of their names;
// buckets appear in the order in which their first characters first occur
// in the listing, names within a bucket in listing order. The listing is
// sorted by name without regard to letter case, so the order does not
// depend on the file system.
//
// Look-ups ignore letter case (the charts and the files were named on a
// system where case never mattered), accept the name with or without
// ".bmp", and do not allocate: they run for every painted cell.
class Get_Bmp_Inf
{
  public:
    struct Bucket
    {
        QChar first; // case-folded
        QStringList names;
        // A picture is null until its first look-up decodes it.
        std::vector<QPixmap> pictures;
    };

    // Lists every "*.bmp" of folder (ending with '/'). Files that are not
    // readable pictures (judged by their header) are left out and listed in
    // failed. Replaces what was loaded.
    void load(const QString &folder, QStringList *failed = nullptr);
    void clear();

    const QString &folder() const { return m_folder; }
    const std::vector<Bucket> &buckets() const { return m_buckets; }
    int count() const { return int(m_names.size() / 2); }

    // The picture of a name. A name not loaded at start is read from the
    // folder when such a file exists (and not kept); otherwise a null
    // pixmap.
    QPixmap picture(QStringView name) const;
    // Only what was listed at start, decoded on its first look-up; nullptr
    // for any other name and for a picture that could not be decoded.
    // Pointers stay valid until the next load() or clear().
    const QPixmap *loaded(QStringView name) const;

  private:
    struct Key
    {
        size_t operator()(QStringView s) const noexcept;
        bool operator()(QStringView a, QStringView b) const noexcept;
    };
    struct Place
    {
        int bucket;
        int item;
    };

    QString m_folder;
    // Mutable: a look-up decodes the picture it finds the first time.
    mutable std::vector<Bucket> m_buckets;
    mutable std::vector<std::vector<char>> m_decoded; // per bucket and item
    // Every name twice, with and without ".bmp". The keys view the names
    // stored in m_names, which never changes after load().
    QStringList m_names;
    std::unordered_map<QStringView, Place, Key, Key> m_index;
};
