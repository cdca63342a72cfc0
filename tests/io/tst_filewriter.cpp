// SPDX-License-Identifier: GPL-3.0-or-later
// The file writer against hostile paths, each set up afresh in a folder of its own: what the
// path names keeps its kind (a link stays a link, a FIFO a FIFO, a device a device), a regular
// file is replaced whole with its mode and owner, and a failure leaves everything as it was,
// with no file of the writer's behind.
#include "filestatus.h"
#include "io/filewriter.h"

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using filetest::asRoot;
using filetest::contentOf;
using filetest::statusOf;
using tamberlo::WriteFault;
using tamberlo::writeFileAtomically;
using tamberlo::writeFilesTogether;

namespace {

// What a row sets up at the path it writes to.
enum class Setup {
    NewFile, // nothing there yet
    RegularFile, // a file of the caller's, mode 0640
    ReadOnlyFile, // a file of the caller's, mode 0444
    ForeignFile, // as root: a file of another user (nobody), mode 0604
    SymlinkToFile, // a link to a file beside it
    SymlinkChain, // a relative link to a link in a subfolder to a file
    DanglingLink, // a link to a file that does not exist yet
    SymlinkToDevNull,
    FifoWithReader, // a FIFO that a thread reads to its end
    Socket, // a bound Unix socket
    Folder, // a folder at the path
    MissingFolder, // "missing/out.svg"
    FileAsFolder, // "file/out.svg", where "file" is a regular file
    LinkLoop, // two links that point at each other
};

constexpr int kWritten = -1; // the expected outcome of a row that writes

const QByteArray kOld = "the old content\n";
const QByteArray kNew = "<svg>the new chart</svg>\n";

// The user and group a root test hands a file to: Debian's nobody and nogroup.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

void writeOld(const QString &path, mode_t mode)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(kOld), kOld.size());
    file.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// The names in a folder that the writer may have left: its temporary files.
QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList(QStringList { QStringLiteral("*.tamberlo-*") },
        QDir::AllEntries | QDir::Hidden | QDir::System);
}

std::string outcome(const std::optional<tamberlo::WriteFailure> &failure)
{
    if (!failure)
        return "written";
    return "fault " + std::to_string(static_cast<int>(failure->fault)) + " ("
        + failure->error.message() + ")";
}

// A thread that reads a FIFO to its end, for as long as the object lives.
class FifoReader {
public:
    explicit FifoReader(const QString &path)
        : m_thread([this, name = QFile::encodeName(path)] {
            const int fd = ::open(name.constData(), O_RDONLY);
            if (fd < 0)
                return;
            char buffer[4096];
            ssize_t n = 0;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
                m_read.append(buffer, static_cast<int>(n));
            ::close(fd);
        })
    {
    }
    ~FifoReader()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    FifoReader(const FifoReader &) = delete;
    FifoReader &operator=(const FifoReader &) = delete;

    QByteArray finish()
    {
        m_thread.join();
        return m_read;
    }

private:
    QByteArray m_read;
    std::thread m_thread;
};

} // namespace

Q_DECLARE_METATYPE(Setup)

class tst_FileWriter : public QObject {
    Q_OBJECT

private slots:
    void init();
    void hostilePaths_data();
    void hostilePaths();
    void replacementLeavesOpenReadersTheOldFile();
    void readerThatLeavesIsAFailureNotASignal();
    void ownerThatCannotBeKeptIsRefused();
    void writtenTogether_data();
    void writtenTogether();
    void sameFile_data();
    void sameFile();
};

void tst_FileWriter::init()
{
    // New files get 0666 less this.
    ::umask(022);
}

void tst_FileWriter::hostilePaths_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("expected");
    QTest::newRow("new file") << Setup::NewFile << kWritten;
    QTest::newRow("regular file, mode kept") << Setup::RegularFile << kWritten;
    // Root may write any file, and the replacement keeps 0444; anyone else may not.
    QTest::newRow("read-only file")
        << Setup::ReadOnlyFile << (asRoot() ? kWritten : int(WriteFault::NotWritable));
    QTest::newRow("file of another user, as root") << Setup::ForeignFile << kWritten;
    QTest::newRow("symlink to a file") << Setup::SymlinkToFile << kWritten;
    QTest::newRow("relative symlink to a symlink to a file") << Setup::SymlinkChain << kWritten;
    QTest::newRow("dangling symlink") << Setup::DanglingLink << kWritten;
    QTest::newRow("symlink to /dev/null") << Setup::SymlinkToDevNull << kWritten;
    QTest::newRow("FIFO with a reader") << Setup::FifoWithReader << kWritten;
    QTest::newRow("socket") << Setup::Socket << int(WriteFault::CannotOpen);
    QTest::newRow("folder at the path") << Setup::Folder << int(WriteFault::IsFolder);
    QTest::newRow("missing folder") << Setup::MissingFolder << int(WriteFault::NoFolder);
    QTest::newRow("a file where a folder should be")
        << Setup::FileAsFolder << int(WriteFault::NoFolder);
    QTest::newRow("symlinks in a loop") << Setup::LinkLoop << int(WriteFault::TooManyLinks);
}

void tst_FileWriter::hostilePaths()
{
    QFETCH(Setup, setup);
    QFETCH(int, expected);
    if (setup == Setup::ForeignFile && !asRoot())
        QSKIP("handing a file to another user takes root");
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.svg"));
    // Where the content lands, and the folders the writer works in.
    QString target = path;
    QStringList folders { dir.path() };
    std::optional<FifoReader> reader;
    int socketFd = -1;
    const QByteArray name = QFile::encodeName(path);

    switch (setup) {
    case Setup::NewFile:
        break;
    case Setup::RegularFile:
        writeOld(path, 0640);
        break;
    case Setup::ReadOnlyFile:
        writeOld(path, 0444);
        break;
    case Setup::ForeignFile:
        writeOld(path, 0604);
        QCOMPARE(::chown(name.constData(), kOtherUser, kOtherGroup), 0);
        break;
    case Setup::SymlinkToFile:
        target = dir.filePath(QStringLiteral("real.svg"));
        writeOld(target, 0600);
        QCOMPARE(::symlink("real.svg", name.constData()), 0);
        break;
    case Setup::SymlinkChain:
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub/deeper")));
        target = dir.filePath(QStringLiteral("sub/deeper/real.svg"));
        folders << dir.filePath(QStringLiteral("sub"))
                << dir.filePath(QStringLiteral("sub/deeper"));
        writeOld(target, 0644);
        QCOMPARE(::symlink("deeper/real.svg",
                     QFile::encodeName(dir.filePath(QStringLiteral("sub/link.svg"))).constData()),
            0);
        QCOMPARE(::symlink("sub/link.svg", name.constData()), 0);
        break;
    case Setup::DanglingLink:
        target = dir.filePath(QStringLiteral("later.svg"));
        QCOMPARE(::symlink("later.svg", name.constData()), 0);
        break;
    case Setup::SymlinkToDevNull:
        target = QStringLiteral("/dev/null");
        QCOMPARE(::symlink("/dev/null", name.constData()), 0);
        break;
    case Setup::FifoWithReader:
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        reader.emplace(path);
        break;
    case Setup::Socket: {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(socketFd >= 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        QVERIFY(std::size_t(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        break;
    }
    case Setup::Folder:
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out.svg")));
        folders << path;
        break;
    case Setup::MissingFolder:
        target = dir.filePath(QStringLiteral("missing/out.svg"));
        break;
    case Setup::FileAsFolder:
        writeOld(dir.filePath(QStringLiteral("file")), 0644);
        target = dir.filePath(QStringLiteral("file/out.svg"));
        break;
    case Setup::LinkLoop:
        QCOMPARE(::symlink("other.svg", name.constData()), 0);
        QCOMPARE(::symlink("out.svg",
                     QFile::encodeName(dir.filePath(QStringLiteral("other.svg"))).constData()),
            0);
        break;
    }
    const QString written
        = setup == Setup::MissingFolder || setup == Setup::FileAsFolder ? target : path;
    const struct stat before = statusOf(written);
    const struct stat targetBefore = statusOf(target, true);

    const auto failure = writeFileAtomically(QFile::encodeName(written).toStdString(),
        std::string_view(kNew.constData(), std::size_t(kNew.size())));
    const QByteArray fifoRead = reader ? reader->finish() : QByteArray();
    if (socketFd >= 0)
        ::close(socketFd);

    QCOMPARE(failure ? int(failure->fault) : kWritten, expected);
    if (failure)
        QVERIFY2(failure->error.value() != 0, outcome(failure).c_str());
    for (const QString &folder : folders)
        QVERIFY2(leftovers(folder).isEmpty(), qPrintable(leftovers(folder).join(u' ')));

    // What the path names keeps its kind: only a path with nothing there becomes a file.
    const struct stat after = statusOf(written);
    if (before.st_mode != 0)
        QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    else
        QCOMPARE(after.st_mode & S_IFMT, failure ? mode_t(0) : mode_t(S_IFREG));
    if (S_ISLNK(before.st_mode)) {
        const QString link = QFile::symLinkTarget(written);
        QVERIFY2(!link.isEmpty(), "the link is gone");
    }

    const struct stat targetAfter = statusOf(target, true);
    if (failure) {
        QCOMPARE(targetAfter.st_mode, targetBefore.st_mode);
        if (S_ISREG(targetBefore.st_mode))
            QCOMPARE(contentOf(target), kOld);
        return;
    }
    if (setup == Setup::FifoWithReader) {
        QCOMPARE(fifoRead, kNew);
        return;
    }
    if (setup == Setup::SymlinkToDevNull) {
        QVERIFY(S_ISCHR(targetAfter.st_mode));
        return;
    }
    QCOMPARE(contentOf(target), kNew);
    QVERIFY(S_ISREG(targetAfter.st_mode));
    if (targetBefore.st_mode == 0) {
        QCOMPARE(targetAfter.st_mode & 07777, mode_t(0644)); // 0666 less the umask
        QCOMPARE(targetAfter.st_uid, geteuid());
    } else {
        QCOMPARE(targetAfter.st_mode & 07777, targetBefore.st_mode & 07777);
        QCOMPARE(targetAfter.st_uid, targetBefore.st_uid);
        QCOMPARE(targetAfter.st_gid, targetBefore.st_gid);
    }
}

// Replaced, not rewritten in place: whoever has the old file open still reads it whole.
void tst_FileWriter::replacementLeavesOpenReadersTheOldFile()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chart.png"));
    writeOld(path, 0644);
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const ino_t oldInode = statusOf(path).st_ino;

    QVERIFY(!writeFileAtomically(QFile::encodeName(path).toStdString(),
        std::string_view(kNew.constData(), std::size_t(kNew.size()))));
    QCOMPARE(old.readAll(), kOld);
    QCOMPARE(contentOf(path), kNew);
    QVERIFY(statusOf(path).st_ino != oldInode);
}

// A FIFO whose reader goes away after one byte: the writer reports a failure (EPIPE) and the
// process lives on, with no SIGPIPE left pending and its signal mask as before.
void tst_FileWriter::readerThatLeavesIsAFailureNotASignal()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("netlist.cir"));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    std::thread reader([name = QFile::encodeName(path)] {
        const int fd = ::open(name.constData(), O_RDONLY);
        char byte = 0;
        if (fd >= 0) {
            if (::read(fd, &byte, 1) != 1)
                std::fprintf(stderr, "the reader got nothing\n");
            ::close(fd);
        }
    });
    sigset_t maskBefore;
    QCOMPARE(pthread_sigmask(SIG_SETMASK, nullptr, &maskBefore), 0);
    // Far more than a pipe holds, so that the writer is still writing when the reader leaves.
    const std::string content(4 << 20, 'x');
    const auto failure = writeFileAtomically(QFile::encodeName(path).toStdString(), content);
    reader.join();

    QVERIFY(failure);
    QCOMPARE(int(failure->fault), int(WriteFault::CannotWrite));
    QCOMPARE(failure->error.value(), EPIPE);
    sigset_t pending;
    QCOMPARE(sigpending(&pending), 0);
    QCOMPARE(sigismember(&pending, SIGPIPE), 0);
    sigset_t maskAfter;
    QCOMPARE(pthread_sigmask(SIG_SETMASK, nullptr, &maskAfter), 0);
    QCOMPARE(sigismember(&maskAfter, SIGPIPE), sigismember(&maskBefore, SIGPIPE));
    QVERIFY(S_ISFIFO(statusOf(path).st_mode));
}

// Run as root, a child process that gives itself up to another user writes over files of
// root's: one it may not write is refused, and one it may write is refused too, since its
// replacement could not be root's. Both stay as they were.
void tst_FileWriter::ownerThatCannotBeKeptIsRefused()
{
    if (!asRoot())
        QSKIP("files of another user take root to set up");
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString readOnly = dir.filePath(QStringLiteral("read-only.svg"));
    const QString writable = dir.filePath(QStringLiteral("writable.svg"));
    writeOld(readOnly, 0444);
    writeOld(writable, 0666);

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Two bits of the exit status for each file's fault, as far as they go.
        int status = 0;
        if (::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(255);
        int shift = 0;
        for (const QString &path : { readOnly, writable }) {
            const auto failure = writeFileAtomically(
                QFile::encodeName(path).toStdString(), std::string_view("x", 1));
            status |= (!failure                                               ? 0
                              : failure->fault == WriteFault::NotWritable     ? 1
                              : failure->fault == WriteFault::CannotKeepOwner ? 2
                                                                              : 3)
                << shift;
            shift += 2;
        }
        ::_exit(status);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QVERIFY2(WEXITSTATUS(status) != 255, "the child could not become another user");
    QCOMPARE(WEXITSTATUS(status) & 3, 1); // the read-only file: not writable
    QCOMPARE((WEXITSTATUS(status) >> 2) & 3, 2); // the writable one: its owner cannot be kept
    for (const QString &path : { readOnly, writable }) {
        QCOMPARE(contentOf(path), kOld);
        QCOMPARE(statusOf(path).st_uid, uid_t(0));
    }
    QVERIFY(leftovers(dir.path()).isEmpty());
}

// What one output of a batch names: "old" a file of mode 0640 holding kOld, "new" nothing
// yet, "folder" a folder, "nodir" a path in a missing folder, "full" /dev/full, which takes
// no byte.
using Batch = QStringList;

void tst_FileWriter::writtenTogether_data()
{
    QTest::addColumn<Batch>("batch");
    QTest::addColumn<int>("failing"); // the index of the output that fails, or kWritten
    QTest::addColumn<int>("fault");
    QTest::newRow("a file replaced and a new one")
        << Batch { "old", "new" } << kWritten << kWritten;
    QTest::newRow("the second's folder is missing: the first is not made")
        << Batch { "new", "nodir" } << 1 << int(WriteFault::NoFolder);
    QTest::newRow("the second is a folder: the first keeps its content")
        << Batch { "old", "folder" } << 1 << int(WriteFault::IsFolder);
    // /dev/full is written through, after the files have taken their places: they are
    // taken back, the replaced one from the copy kept of it.
    QTest::newRow("a device refuses after two files: both taken back")
        << Batch { "old", "new", "full" } << 2 << int(WriteFault::CannotWrite);
    QTest::newRow("a device first refuses, and the files after it are taken back too")
        << Batch { "full", "old", "old" } << 0 << int(WriteFault::CannotWrite);
}

void tst_FileWriter::writtenTogether()
{
    QFETCH(Batch, batch);
    QFETCH(int, failing);
    QFETCH(int, fault);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList paths;
    std::vector<std::string> contents;
    std::vector<tamberlo::FileOutput> outputs;
    std::vector<ino_t> inodes;
    for (int i = 0; i < batch.size(); ++i) {
        const QString &kind = batch.at(i);
        QString path = dir.filePath(QStringLiteral("out%1.svg").arg(i));
        if (kind == QLatin1String("old"))
            writeOld(path, 0640);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out%1.svg").arg(i)));
        else if (kind == QLatin1String("nodir"))
            path = dir.filePath(QStringLiteral("missing/out%1.svg").arg(i));
        else if (kind == QLatin1String("full"))
            path = QStringLiteral("/dev/full");
        paths << path;
        inodes.push_back(statusOf(path).st_ino);
        contents.push_back("<svg>output " + std::to_string(i) + "</svg>\n");
    }
    for (int i = 0; i < batch.size(); ++i)
        outputs.push_back(
            { QFile::encodeName(paths.at(i)).toStdString(), contents[std::size_t(i)] });

    const auto failed = writeFilesTogether(outputs);
    if (failing == kWritten) {
        QVERIFY2(!failed, failed ? outcome(failed->failure).c_str() : "");
    } else {
        QVERIFY(failed);
        QCOMPARE(int(failed->index), failing);
        QCOMPARE(int(failed->failure.fault), fault);
    }
    for (int i = 0; i < batch.size(); ++i) {
        const QString &kind = batch.at(i);
        const QString &path = paths.at(i);
        if (kind != QLatin1String("old") && kind != QLatin1String("new"))
            continue;
        if (failing == kWritten) {
            QCOMPARE(contentOf(path), QByteArray::fromStdString(contents[std::size_t(i)]));
            if (kind == QLatin1String("old"))
                QCOMPARE(statusOf(path).st_mode & 07777, mode_t(0640));
        } else if (kind == QLatin1String("old")) {
            // The very file that was there, back at its path.
            QCOMPARE(contentOf(path), kOld);
            QCOMPARE(statusOf(path).st_ino, inodes[std::size_t(i)]);
        } else {
            QCOMPARE(statusOf(path).st_mode, mode_t(0)); // not made
        }
    }
    QVERIFY2(leftovers(dir.path()).isEmpty(), qPrintable(leftovers(dir.path()).join(u' ')));
}

// Where two outputs would land in one file: the same path, spelt otherwise, or reached by a
// link, existing or not yet.
void tst_FileWriter::sameFile_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("one existing file twice") << "a.svg"
                                             << "a.svg" << true;
    QTest::newRow("one new file twice") << "new.svg"
                                        << "new.svg" << true;
    QTest::newRow("a new file spelt through its folder") << "new.svg"
                                                         << "sub/../new.svg" << true;
    QTest::newRow("a new file, ./ before it") << "./new.svg"
                                              << "new.svg" << true;
    QTest::newRow("a link and its file") << "link.svg"
                                         << "a.svg" << true;
    QTest::newRow("a hard link and its file") << "hard.svg"
                                              << "a.svg" << true;
    QTest::newRow("a dangling link and the file it will make") << "dangling.svg"
                                                               << "new.svg" << true;
    QTest::newRow("two existing files") << "a.svg"
                                        << "b.svg" << false;
    QTest::newRow("two new files") << "new.svg"
                                   << "other.svg" << false;
    QTest::newRow("a new file and an existing one") << "new.svg"
                                                    << "a.svg" << false;
    QTest::newRow("one name in two folders") << "a.svg"
                                             << "sub/a.svg" << false;
}

void tst_FileWriter::sameFile()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    writeOld(dir.filePath(QStringLiteral("a.svg")), 0644);
    writeOld(dir.filePath(QStringLiteral("b.svg")), 0644);
    writeOld(dir.filePath(QStringLiteral("sub/a.svg")), 0644);
    const auto name = [&](const char *file) {
        return QFile::encodeName(dir.filePath(QLatin1String(file)));
    };
    QCOMPARE(::symlink("a.svg", name("link.svg").constData()), 0);
    QCOMPARE(::link(name("a.svg").constData(), name("hard.svg").constData()), 0);
    QCOMPARE(::symlink("new.svg", name("dangling.svg").constData()), 0);
    const auto inDir = [&](const QString &path) {
        return QFile::encodeName(dir.filePath(path)).toStdString();
    };
    QCOMPARE(tamberlo::namesSameFile(inDir(first), inDir(second)), same);
    QCOMPARE(tamberlo::namesSameFile(inDir(second), inDir(first)), same);
    // Nothing was made or changed by looking.
    QCOMPARE(statusOf(dir.filePath(QStringLiteral("new.svg"))).st_mode, mode_t(0));
}

QTEST_APPLESS_MAIN(tst_FileWriter)
#include "tst_filewriter.moc"
