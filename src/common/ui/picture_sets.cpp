#include "common/ui/picture_sets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kExtension = QStringLiteral(".bmp");

// The header tells a picture from anything else at a fraction of the cost
// of decoding it. Nearly every file is a bitmap, whose two first bytes
// say so; asking the image readers, which is several times dearer, is
// left for the others (a picture of another kind under a .bmp name still
// loads).
bool looksLikePicture(const QString &path)
{
    // Read with the system's calls: a QFile opened and read for each of
    // the hundreds of files cost as much again as the calls themselves.
    const QByteArray name = QFile::encodeName(path);
    if (const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        char head[2];
        const bool bitmap = ::read(fd, head, 2) == 2 && head[0] == 'B' && head[1] == 'M';
        ::close(fd);
        if (bitmap)
            return true;
    }
    return QImageReader(path).canRead();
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
    QDir dir(folder);
    QStringList files =
        dir.entryList({QStringLiteral("*.bmp")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    // "*.bmp" is matched without regard to case by QDir on every platform;
    // keep only names that really end in ".bmp" in some case.
    files.removeIf([](const QString &f) { return !f.endsWith(kExtension, Qt::CaseInsensitive); });

    m_names.reserve(files.size() * 2);
    std::vector<Place> places;
    places.reserve(size_t(files.size()));
    for (const QString &file : files) {
        if (!looksLikePicture(folder + file)) {
            if (failed)
                failed->append(folder + file);
            continue;
        }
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
