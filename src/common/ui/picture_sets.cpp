#include "common/ui/picture_sets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kExtension = QStringLiteral(".bmp");

// What the listing found of one file: a picture, something that is none,
// or a file this user may not read (left out without a word, as a
// listing of readable files would).
enum class Judged { Picture, NoPicture, Unreadable };

// The header tells a picture from anything else at a fraction of the cost
// of decoding it. Nearly every file is a bitmap, whose two first bytes
// say so; asking the image readers, which is several times dearer, is
// left for the others (a picture of another kind under a .bmp name still
// loads). Opened relative to the listed folder, with the system's calls:
// a QFile opened and read for each of the hundreds of files cost as much
// again as the calls themselves.
// known: the listing said the entry is a regular file, so it needs no
// look of its own.
Judged judge(int folder, const char *name, bool known, const QString &path)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A link to nothing is no file either.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == ENOENT || errno == ELOOP))
        return Judged::Unreadable;
    if (fd >= 0) {
        struct stat file;
        const bool regular = known || (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode));
        char head[2];
        const bool bitmap = regular && ::read(fd, head, 2) == 2 && head[0] == 'B' && head[1] == 'M';
        ::close(fd);
        if (!regular)
            return Judged::Unreadable; // no file: not listed
        if (bitmap)
            return Judged::Picture;
    }
    return QImageReader(path).canRead() ? Judged::Picture : Judged::NoPicture;
}

QStringView stem(QStringView name)
{
    return name.endsWith(kExtension, Qt::CaseInsensitive) ? name.chopped(kExtension.size()) : name;
}

} // namespace

size_t Get_Bmp_Inf::Key::operator()(QStringView s) const noexcept
{
    size_t h = 1469598103934665603ull;
    for (QChar c : s) {
        h ^= c.toCaseFolded().unicode();
        h *= 1099511628211ull;
    }
    return h;
}

bool Get_Bmp_Inf::Key::operator()(QStringView a, QStringView b) const noexcept
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void Get_Bmp_Inf::clear()
{
    m_index.clear();
    m_buckets.clear();
    m_decoded.clear();
    m_names.clear();
    m_folder.clear();
}

void Get_Bmp_Inf::load(const QString &folder, QStringList *failed)
{
    clear();
    m_folder = folder;
    // Listed with the system's calls, each file judged as it is opened:
    // QDir asked the system about every file once more for each name.
    // Hidden files stay out, as in a listing of the folder.
    struct Listed
    {
        QString name;
        Judged judged;
    };
    std::vector<Listed> listed;
    if (DIR *dir = ::opendir(QFile::encodeName(folder).constData())) {
        const int fd = ::dirfd(dir);
        while (const dirent *entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
                continue;
            const QString name = QFile::decodeName(entry->d_name);
            if (!name.endsWith(kExtension, Qt::CaseInsensitive))
                continue;
            const Judged judged = judge(fd, entry->d_name, entry->d_type == DT_REG, folder + name);
            if (judged != Judged::Unreadable)
                listed.push_back({name, judged});
        }
        ::closedir(dir);
    }
    // By name without regard to letter case; names that differ only by
    // case in a fixed order too.
    std::sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) {
        const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    QStringList files;
    files.reserve(qsizetype(listed.size()));
    for (const Listed &l : listed) {
        if (l.judged == Judged::Picture)
            files.append(l.name);
        else if (failed)
            failed->append(folder + l.name);
    }

    m_names.reserve(files.size() * 2);
    std::vector<Place> places;
    places.reserve(size_t(files.size()));
    for (const QString &file : files) {
        const QChar first = file.at(0).toCaseFolded();
        auto bucket = std::find_if(m_buckets.begin(), m_buckets.end(),
                                   [first](const Bucket &b) { return b.first == first; });
        if (bucket == m_buckets.end()) {
            m_buckets.push_back({first, {}, {}});
            m_decoded.emplace_back();
            bucket = m_buckets.end() - 1;
        }
        bucket->names.append(file);
        bucket->pictures.emplace_back();
        m_decoded[size_t(bucket - m_buckets.begin())].push_back(0);
        places.push_back({int(bucket - m_buckets.begin()), int(bucket->names.size() - 1)});
        m_names.append(file);
        m_names.append(stem(file).toString());
    }
    // Index only once m_names is complete: its strings must not move.
    for (size_t i = 0; i < places.size(); ++i) {
        m_index.try_emplace(QStringView(m_names.at(qsizetype(2 * i))), places[i]);
        m_index.try_emplace(QStringView(m_names.at(qsizetype(2 * i + 1))), places[i]);
    }
}

const QPixmap *Get_Bmp_Inf::loaded(QStringView name) const
{
    if (name.isEmpty())
        return nullptr;
    const auto it = m_index.find(name);
    if (it == m_index.end())
        return nullptr;
    const size_t b = size_t(it->second.bucket), i = size_t(it->second.item);
    Bucket &bucket = m_buckets[b];
    QPixmap &picture = bucket.pictures[i];
    if (!m_decoded[b][i]) {
        m_decoded[b][i] = 1;
        picture.load(m_folder + bucket.names.at(qsizetype(i)));
    }
    return picture.isNull() ? nullptr : &picture;
}

QPixmap Get_Bmp_Inf::picture(QStringView name) const
{
    if (const QPixmap *p = loaded(name))
        return *p;
    if (name.isEmpty() || m_folder.isEmpty())
        return {};
    // Pictures added to the folder after the start are still found.
    QString path = m_folder + name;
    if (!path.endsWith(kExtension, Qt::CaseInsensitive))
        path += kExtension;
    QPixmap picture;
    if (QFileInfo(path).isFile())
        picture.load(path);
    return picture;
}
