// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "zip_failure.h"
#include "zip_options.h"
#include "zip_os.h"
#include "zip_temporary_name.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace corvane::zip::os {

namespace {

// The signal handler may only touch what is ready before it runs.
constexpr std::size_t maxTempPath = 4096;
// Holds a NUL-terminated copy of the temporary file's path, filled by the TemporaryFile
// constructor before arming, so the handler reads a fixed buffer and never a std::string.
char g_tempPath[maxTempPath];
// Nonzero only while a temporary file exists that a stop should remove. It is set after the path
// is copied and cleared once the file is renamed into place or about to be deleted.
volatile std::sig_atomic_t g_tempArmed = 0;

// Installed for SIGINT, SIGTERM, SIGHUP and SIGPIPE. It calls only unlink, write and _exit, which
// are allowed in a signal handler, and ends the process without running destructors or flushing
// stdio.
extern "C" void onStopSignal(int)
{
    if (g_tempArmed)
        ::unlink(g_tempPath);
    static const char text[] = "\nzip error: Interrupted (aborting)\n";
    // The result is kept only to mark it as unchecked on purpose: nothing useful can be done if
    // the message fails while stopping.
    const ssize_t ignored = ::write(STDERR_FILENO, text, sizeof text - 1);
    (void)ignored;
    ::_exit(exitcode::interrupted);
}

// Translates a stat result into the FileInfo shared with the Windows build; mode keeps the whole
// st_mode, file-type bits included, not just the permissions.
FileInfo infoOf(const struct stat& status)
{
    FileInfo info;
    info.regular = S_ISREG(status.st_mode);
    info.directory = S_ISDIR(status.st_mode);
    info.size = static_cast<std::uint64_t>(status.st_size);
    info.modified = status.st_mtime;
    info.mode = static_cast<std::uint32_t>(status.st_mode);
    info.ownerWritable = (status.st_mode & S_IWUSR) != 0;
    info.device = static_cast<std::uint64_t>(status.st_dev);
    info.inode = static_cast<std::uint64_t>(status.st_ino);
    info.links = static_cast<std::uint64_t>(status.st_nlink);
    return info;
}

} // namespace

// Reads errno when called, so it must run before any other call can change errno.
std::string lastErrorText() { return std::strerror(errno); }

// Tells a missing file (ENOENT) apart from other failures such as denied access; in both cases
// error carries the system's text. stat follows symbolic links, so info describes the link's
// target.
Found inspect(const std::string& path, FileInfo& info, std::string& error)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        error = lastErrorText();
        return errno == ENOENT ? Found::missing : Found::failed;
    }
    info = infoOf(status);
    return Found::yes;
}

// Tests readability by really opening the file, so the answer matches what a later InputFile would
// get. The descriptor is closed at once.
bool readable(const std::string& path, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = lastErrorText();
        return false;
    }
    ::close(fd);
    return true;
}

// access() checks with the real user and group IDs; a missing file also counts as not writable.
bool writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

// Only a path that is itself a symbolic link is resolved, by realpath, to an absolute path with
// every link resolved. Any other path, including one lstat cannot read, is returned unchanged; a
// failing realpath throws cannotWrite.
std::string followLinks(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    // realpath with a null buffer allocates with malloc, so std::free releases it when the pointer
    // leaves scope, also on the throw below.
    std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.c_str(), nullptr), std::free);
    if (!resolved)
        throw Failure(exitcode::cannotWrite,
                      "Could not follow the link " + path + " (" + lastErrorText() + ")");
    // The returned std::string copies the characters before unique_ptr frees them.
    return resolved.get();
}

InputFile::InputFile(const std::string& path) : m_path(path)
{
    m_handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_handle < 0)
        throw Failure(exitcode::cannotRead,
                      "Could not open for reading: " + path + " (" + lastErrorText() + ")");
}

InputFile::~InputFile()
{
    if (m_handle >= 0)
        ::close(static_cast<int>(m_handle));
}

// fstat on the open descriptor describes the file that was opened, even if the path has since been
// renamed or replaced.
FileInfo InputFile::info() const
{
    struct stat status {};
    if (::fstat(static_cast<int>(m_handle), &status) != 0)
        throw Failure(exitcode::cannotRead, "Could not read " + m_path + " (" + lastErrorText() + ")");
    return infoOf(status);
}

// pread leaves the descriptor's position alone, so readAt can be mixed with read. It loops over
// short reads and stops at end of file or on an error other than EINTR; the short count is how the
// caller learns of either. E.g. 100 bytes at offset 950 of a 1000-byte file gives 50.
std::size_t InputFile::readAt(std::uint64_t offset, void* buffer, std::size_t size)
{
    std::size_t have = 0;
    while (have < size) {
        const ssize_t got = ::pread(static_cast<int>(m_handle), static_cast<char*>(buffer) + have, size - have,
                                    static_cast<off_t>(offset + have));
        if (got == 0 || (got < 0 && errno != EINTR))
            break;
        if (got > 0)
            have += static_cast<std::size_t>(got);
    }
    return have;
}

// Returns after one successful read, so the count may be below size, and 0 means end of file. Only
// EINTR is retried; other errors throw cannotRead.
std::size_t InputFile::read(void* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(m_handle), buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw Failure(exitcode::cannotRead, "Could not read " + m_path + " (" + lastErrorText() + ")");
    }
}

TemporaryFile::TemporaryFile(const std::string& besidePath)
{
    m_path = temporaryPathFor(besidePath, static_cast<unsigned long>(::getpid()));
    // g_tempPath holds maxTempPath bytes; a name that long or longer would leave no room for its
    // terminating NUL.
    if (m_path.size() >= maxTempPath)
        throw Failure(exitcode::cannotWrite, "archive path too long: " + besidePath);
    // Never over a file that is already there, whoever made it.
    m_handle = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_handle < 0)
        throw Failure(exitcode::cannotWrite, "Could not create temporary file " + m_path + " (" + lastErrorText() + ")");
    // The path is copied before g_tempArmed is set, so a signal in between finds the handler
    // disarmed rather than a half-copied name. The 0600 mode stays until commit sets the final
    // one.
    std::memcpy(g_tempPath, m_path.c_str(), m_path.size() + 1);
    g_tempArmed = 1;
}

// After a successful commit m_kept leaves the file alone. Otherwise the handler is disarmed and
// the partial file unlinked, so an abandoned write leaves no temporary file behind.
TemporaryFile::~TemporaryFile()
{
    close();
    if (!m_kept) {
        g_tempArmed = 0;
        ::unlink(m_path.c_str());
    }
}

// Setting m_handle to -1 makes a second call, such as the destructor's, close nothing again;
// close's result is not checked here.
void TemporaryFile::close()
{
    if (m_handle >= 0)
        ::close(static_cast<int>(m_handle));
    m_handle = -1;
}

namespace {

// Writes all of data at offset, or at the end when offset is negative.
bool writeAll(int fd, const void* data, std::size_t size, off_t offset)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // A negative offset means write at the descriptor's position; otherwise pwrite is used at
        // offset, which advances by hand as pieces are written.
        const ssize_t done = offset < 0 ? ::write(fd, bytes, size) : ::pwrite(fd, bytes, size, offset);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            // A write reporting zero bytes would loop forever, so it is treated as a full disk,
            // giving lastErrorText a meaningful message.
            if (done == 0)
                errno = ENOSPC;
            return false;
        }
        bytes += done;
        size -= static_cast<std::size_t>(done);
        if (offset >= 0)
            offset += done;
    }
    return true;
}

} // namespace

// Because writeAt uses pwrite, the file position is untouched by it, so writes after a writeAt
// still continue where the last write ended.
bool TemporaryFile::write(const void* data, std::size_t size)
{
    return writeAll(static_cast<int>(m_handle), data, size, -1);
}

bool TemporaryFile::writeAt(std::uint64_t offset, const void* data, std::size_t size)
{
    return writeAll(static_cast<int>(m_handle), data, size, static_cast<off_t>(offset));
}

// The order is: sync the data, set the final mode, close, rename over target, then sync the
// folder. Folder examples: "out/a.zip" gives "out", "/a.zip" gives "/", "a.zip" gives ".".
void TemporaryFile::commit(const std::string& target, std::uint32_t mode)
{
    const int fd = static_cast<int>(m_handle);
    // Short-circuiting skips the later steps once one fails. m_kept stays false, so the destructor
    // unlinks the temporary file.
    if (::fsync(fd) != 0 || ::fchmod(fd, static_cast<mode_t>(mode)) != 0 || ::close(fd) != 0) {
        m_handle = -1;
        throw Failure(exitcode::cannotWrite, "could not finish " + m_path + " (" + lastErrorText() + ")");
    }
    m_handle = -1;
    // rename replaces an existing target in one step, so readers see either the old archive or the
    // new one.
    if (::rename(m_path.c_str(), target.c_str()) != 0)
        throw Failure(exitcode::cannotWrite, "could not replace " + target + " (" + lastErrorText() + ")");
    // From here the archive is in place: disarming keeps a stop from unlinking that name, and
    // m_kept keeps the destructor from doing so.
    g_tempArmed = 0;
    m_kept = true;
    // The new name is durable only once its folder is: until then a power
    // cut may bring the old archive back after "success".
    const std::string::size_type slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or synced is a failure, thrown after the archive has already
    // been replaced.
    const bool synced = directory >= 0 && ::fsync(directory) == 0;
    if (directory >= 0)
        ::close(directory);
    if (!synced)
        throw Failure(exitcode::cannotWrite, "could not make " + target + " durable (" + lastErrorText() + ")");
}

void installStopHandlers()
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // A broken pipe is the program that started us gone: its Create ended,
    // so this run ends too, as if stopped, rather than finish unchecked.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        ::sigaction(signal, &action, nullptr);
}

// umask can only be read by setting it, so it is set to 0 and restored at once. A mask of 022
// gives 0644; the brief change affects the whole process.
std::uint32_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<std::uint32_t>(0666 & ~mask);
}

// On POSIX, stops arrive as the signals handled above, so there is nothing to poll.
void checkStop() {}

// Skips argv[0]; an argc of 1 gives an empty list. Bytes are taken unconverted.
std::vector<std::string> arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

// localtime_r fills the caller's tm rather than a shared static one.
bool localTime(std::time_t time, std::tm& local) { return ::localtime_r(&time, &local) != nullptr; }

} // namespace corvane::zip::os
