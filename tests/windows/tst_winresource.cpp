// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows resource script compiles with MinGW's windres, and the compiled resources
// hold exactly the icon group IDI_ICON1 with one 48x48, 32-bit image, and nothing else.
#include <QtEndian>
#include <QtTest>

#include <optional>

namespace {

constexpr quint16 kRtIcon = 3;
constexpr quint16 kRtGroupIcon = 14;

// A resource type or name: a 16-bit ordinal or a string.
struct ResourceId {
    std::optional<quint16> ordinal;
    QString name;
};

struct Resource {
    ResourceId type;
    ResourceId name;
    QByteArray data;
};

quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Reads an ordinal (0xFFFF, then the number) or a NUL-terminated UTF-16 string.
bool readId(const QByteArray &bytes, qsizetype &at, qsizetype end, ResourceId &id)
{
    if (at + 4 > end)
        return false;
    if (u16(bytes, at) == 0xFFFF) {
        id.ordinal = u16(bytes, at + 2);
        at += 4;
        return true;
    }
    for (; at + 2 <= end; at += 2) {
        const quint16 unit = u16(bytes, at);
        if (unit == 0) {
            at += 2;
            return true;
        }
        id.name.append(QChar(unit));
    }
    return false;
}

// The .res format: a sequence of DWORD-aligned entries, each a header (sizes, type,
// name, flags) followed by its data; the first entry is an empty marker.
std::optional<QList<Resource>> parseRes(const QByteArray &bytes)
{
    QList<Resource> resources;
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        const quint32 dataSize = u32(bytes, at);
        const quint32 headerSize = u32(bytes, at + 4);
        const qsizetype headerEnd = at + headerSize;
        if (headerSize < 16 || headerEnd + qsizetype(dataSize) > bytes.size())
            return std::nullopt;
        Resource res;
        qsizetype field = at + 8;
        if (!readId(bytes, field, headerEnd, res.type)
            || !readId(bytes, field, headerEnd, res.name))
            return std::nullopt;
        // QByteArray's sizes are int in Qt 5 and qsizetype in Qt 6.
        using Size = decltype(bytes.size());
        res.data = bytes.mid(static_cast<Size>(headerEnd), static_cast<Size>(dataSize));
        const bool marker = dataSize == 0 && res.type.ordinal == 0 && res.name.ordinal == 0;
        if (!marker)
            resources.append(res);
        at = (headerEnd + dataSize + 3) & ~qsizetype(3);
    }
    return resources;
}

} // namespace

class tst_WinResource : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsOnlyTheIconGroup();

private:
    QByteArray m_res;
};

void tst_WinResource::initTestCase()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("tamberlo.res"));
    QProcess windres;
    windres.setProcessChannelMode(QProcess::ForwardedChannels);
    // The C preprocessor by name: without it windres looks for a MinGW gcc beside itself and
    // falls back on whatever host compiler is installed.
    windres.start(QStringLiteral(TAMBERLO_WINDRES),
        { QStringLiteral("--preprocessor=cpp"), QStringLiteral("--input-format=rc"),
            QStringLiteral("--output-format=res"), QStringLiteral("--input=" TAMBERLO_RC_FILE),
            QStringLiteral("--output=") + out });
    QVERIFY(windres.waitForFinished(60000));
    QCOMPARE(windres.exitStatus(), QProcess::NormalExit);
    QCOMPARE(windres.exitCode(), 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_res = file.readAll();
}

void tst_WinResource::holdsOnlyTheIconGroup()
{
    const auto parsed = parseRes(m_res);
    QVERIFY2(parsed, "malformed .res file");
    const QList<Resource> &resources = *parsed;
    QCOMPARE(resources.size(), 2);

    const Resource *group = nullptr;
    const Resource *icon = nullptr;
    for (const Resource &res : resources) {
        if (res.type.ordinal == kRtGroupIcon)
            group = &res;
        else if (res.type.ordinal == kRtIcon)
            icon = &res;
    }
    QVERIFY2(group && icon, "expected one RT_GROUP_ICON and one RT_ICON");
    QVERIFY(!group->name.ordinal);
    QCOMPARE(group->name.name, QStringLiteral("IDI_ICON1"));
    QVERIFY(icon->name.ordinal);

    // GRPICONDIR: reserved, type 1 (icon), entry count; then 14-byte entries.
    const QByteArray &dir = group->data;
    QCOMPARE(dir.size(), 6 + 14);
    QCOMPARE(u16(dir, 0), quint16(0));
    QCOMPARE(u16(dir, 2), quint16(1));
    QCOMPARE(u16(dir, 4), quint16(1));
    QCOMPARE(quint8(dir.at(6)), quint8(48)); // width
    QCOMPARE(quint8(dir.at(7)), quint8(48)); // height
    QCOMPARE(u16(dir, 10), quint16(1)); // planes
    QCOMPARE(u16(dir, 12), quint16(32)); // bits per pixel
    QCOMPARE(u32(dir, 14), quint32(icon->data.size()));
    QCOMPARE(u16(dir, 18), *icon->name.ordinal);

    // The image itself: a BITMAPINFOHEADER of 48x48 at 32 bits (height counts the mask).
    const QByteArray &image = icon->data;
    QVERIFY(image.size() >= 40);
    QCOMPARE(u32(image, 0), quint32(40));
    QCOMPARE(qint32(u32(image, 4)), 48);
    QCOMPARE(qint32(u32(image, 8)), 96);
    QCOMPARE(u16(image, 14), quint16(32));
}

QTEST_APPLESS_MAIN(tst_WinResource)
#include "tst_winresource.moc"
