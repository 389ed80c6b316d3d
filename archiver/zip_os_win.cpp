// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "zip_failure.h"
#include "zip_options.h"
#include "zip_os.h"
#include "zip_temporary_name.h"

#include <windows.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <shellapi.h>

namespace corvane::zip::os {

namespace {

// Paths are UTF-8 inside the archiver and wide at the system's edge.
std::wstring wide(const std::string& text)
{
    // Empty text returns early because MultiByteToWideChar fails on zero length. The first call
    // only measures in wide characters, the second fills a string of that size; the explicit
    // length means no terminator is counted.
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string narrow(const wchar_t* text)
{
    // With -1 as length the count includes the terminating NUL, hence size - 1 characters are
    // kept. A size of 0 (failure) or 1 (empty text) gives an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string out(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

// rfind from position 0 only tests for the prefix at the very start.
bool startsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

// Every path reaches the system in its extended-length form ("\\?\C:\..."):
// no length limit then applies, whatever the manifest or the registry allow.
std::wstring systemPath(const std::string& path)
{
    const std::wstring given = wide(path);
    // Paths already in "\\?\" or device "\\.\" form are passed through as they are.
    if (given.empty() || startsWith(given, L"\\\\?\\") || startsWith(given, L"\\\\.\\"))
        return given;
    // The first call reports the needed buffer including the terminator, the second the length
    // without it. If either fails, or the result would not fit, the path is used as given.
    const DWORD size = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return given;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(given.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return given;
    full.resize(length);
    // E.g. "\\server\share\a.zip" becomes "\\?\UNC\server\share\a.zip" and "C:\x\a.zip" becomes
    // "\\?\C:\x\a.zip"; other full paths get no prefix.
    if (startsWith(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && full[1] == L':')
        return L"\\\\?\\" + full;
    return full;
}

// A path the system gave back, as the user writes it.
std::string userPath(const std::wstring& path)
{
    // Undoes systemPath's prefixes: the 8 characters "\\?\UNC\" become "\\", and the 4 characters
    // "\\?\" are dropped.
    if (startsWith(path, L"\\\\?\\UNC\\"))
        return narrow((L"\\\\" + path.substr(8)).c_str());
    if (startsWith(path, L"\\\\?\\"))
        return narrow(path.c_str() + 4);
    return narrow(path.c_str());
}

// FILETIME counts 100-nanosecond ticks since 1601; dividing by 10^7 gives seconds, and the
// subtraction moves the origin to 1970. E.g. 116444736000000000 ticks gives 0, and fractions of a
// second are dropped.
std::time_t unixTime(const FILETIME& time)
{
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    constexpr unsigned long long ticksPerSecond = 10000000ull;
    constexpr unsigned long long epochDifference = 11644473600ull; // 1601 to 1970
    return static_cast<std::time_t>(value.QuadPart / ticksPerSecond - epochDifference);
}

// Anything not a directory counts as regular. Volume serial and file index together identify a
// file as st_dev and st_ino do on POSIX.
FileInfo infoOf(const BY_HANDLE_FILE_INFORMATION& status)
{
    FileInfo info;
    info.directory = (status.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.regular = !info.directory;
    info.size = (static_cast<std::uint64_t>(status.nFileSizeHigh) << 32) | status.nFileSizeLow;
    info.modified = unixTime(status.ftLastWriteTime);
    info.ownerWritable = (status.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
    // Unix bits as Info-ZIP's Windows build records them.
    info.mode = info.directory ? 040755u : (info.ownerWritable ? 0100666u : 0100444u);
    info.device = status.dwVolumeSerialNumber;
    info.inode = (static_cast<std::uint64_t>(status.nFileIndexHigh) << 32) | status.nFileIndexLow;
    info.links = status.nNumberOfLinks;
    return info;
}

// FILE_FLAG_BACKUP_SEMANTICS is needed to open a directory at all. Sharing read, write and delete
// lets the file be read while other programs have it open.
HANDLE openForReading(const std::string& path)
{
    return CreateFileW(systemPath(path).c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// What the stop handlers may touch: the temporary file's name, copied whole
// before they are armed and never freed while they might read it.
const wchar_t* volatile g_tempPath = nullptr;
// Changed only with Interlocked calls, so the stopping thread and the main thread agree on which
// of them deletes the file.
volatile LONG g_tempArmed = 0;

// A lock held only for a moment (a virus scanner looking at the new file) is
// waited out; one held longer is another program's.
constexpr int inUseRetries = 10;
// Ten attempts with pauses between them: at most nine pauses, about 1.8 seconds, before giving up.
constexpr DWORD inUseRetryPauseMs = 200;

// Whether another program has the file open without letting it be replaced.
bool heldByAnother(const std::wstring& path)
{
    // Asking for DELETE access with full sharing fails with a sharing violation only when an open
    // handle refuses delete sharing. Any other failure, a missing file included, counts as not
    // held.
    const HANDLE file = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
}

[[noreturn]] void stopNow()
{
    // The compare-exchange moves the flag from 1 to 0 in one step, so among concurrent stops only
    // one deletes the file. ExitProcess never returns, as [[noreturn]] requires.
    if (InterlockedCompareExchange(&g_tempArmed, 0, 1) == 1)
        DeleteFileW(g_tempPath);
    static const char text[] = "\nzip error: Interrupted (aborting)\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, sizeof text - 1, &written, nullptr);
    ExitProcess(exitcode::interrupted);
}

// Runs on a thread the system creates for console events. It never returns a BOOL because stopNow
// ends the process.
BOOL WINAPI onConsoleStop(DWORD) { stopNow(); }

extern "C" void onStopSignal(int) { stopNow(); }

// Whole writes, in pieces a DWORD can count.
bool writeAll(HANDLE file, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // Pieces of at most 2^30 bytes fit in a DWORD; 3 GiB takes three calls. Success with zero
        // bytes written is reported as a full disk so the loop ends.
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes, piece, &written, nullptr))
            return false;
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

bool seekTo(HANDLE file, std::uint64_t offset, DWORD from)
{
    LARGE_INTEGER distance{};
    distance.QuadPart = static_cast<LONGLONG>(offset);
    // With FILE_END and offset 0 this moves to the end of the file.
    return SetFilePointerEx(file, distance, nullptr, from);
}


} // namespace

std::string lastErrorText()
{
    wchar_t* text = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER has the system allocate the text and store its pointer
    // through the buffer argument, hence &text and the LocalFree.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = text ? narrow(text) : "unknown error";
    LocalFree(text);
    // System messages end in ".\r\n"; those characters are stripped so the text reads well inside
    // "( )".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

Found inspect(const std::string& path, FileInfo& info, std::string& error)
{
    const HANDLE file = openForReading(path);
    if (file == INVALID_HANDLE_VALUE) {
        // The code is saved before lastErrorText runs. ERROR_FILE_NOT_FOUND and
        // ERROR_PATH_NOT_FOUND both mean missing.
        const DWORD code = GetLastError();
        error = lastErrorText();
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? Found::missing : Found::failed;
    }
    BY_HANDLE_FILE_INFORMATION status{};
    const bool ok = GetFileInformationByHandle(file, &status);
    // The error text is taken before CloseHandle, so it describes the failed query.
    if (!ok)
        error = lastErrorText();
    CloseHandle(file);
    if (!ok)
        return Found::failed;
    info = infoOf(status);
    return Found::yes;
}

bool readable(const std::string& path, std::string& error)
{
    const HANDLE file = openForReading(path);
    if (file == INVALID_HANDLE_VALUE) {
        error = lastErrorText();
        return false;
    }
    CloseHandle(file);
    return true;
}

bool writable(const std::string& path)
{
    // Only the read-only attribute is checked, not access rights; a path that cannot be queried
    // counts as not writable.
    const DWORD attributes = GetFileAttributesW(systemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY);
}

std::string followLinks(const std::string& path)
{
    // Only reparse points are followed. The file is opened and the system asked for the final name
    // it resolved, which is returned without the "\\?\" prefix. 32768 wide characters covers the
    // longest extended-length path.
    const DWORD attributes = GetFileAttributesW(systemPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    const HANDLE file = openForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        throw Failure(exitcode::cannotWrite,
                      "Could not follow the link " + path + " (" + lastErrorText() + ")");
    std::wstring target(32768, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), FILE_NAME_NORMALIZED);
    CloseHandle(file);
    // 0 means failure, and a length not below the buffer size is the size that would have been
    // needed; both throw.
    if (length == 0 || length >= target.size())
        throw Failure(exitcode::cannotWrite, "Could not follow the link " + path);
    target.resize(length);
    return userPath(target);
}

InputFile::InputFile(const std::string& path) : m_path(path)
{
    const HANDLE file = openForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        throw Failure(exitcode::cannotRead,
                      "Could not open for reading: " + path + " (" + lastErrorText() + ")");
    // The HANDLE lives in the integer member shared with the POSIX build; -1 is
    // INVALID_HANDLE_VALUE's value, so the destructor's test means no handle.
    m_handle = reinterpret_cast<std::intptr_t>(file);
}

InputFile::~InputFile()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

FileInfo InputFile::info() const
{
    BY_HANDLE_FILE_INFORMATION status{};
    if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(m_handle), &status))
        throw Failure(exitcode::cannotRead, "Could not read " + m_path + " (" + lastErrorText() + ")");
    return infoOf(status);
}

std::size_t InputFile::readAt(std::uint64_t offset, void* buffer, std::size_t size)
{
    const auto file = reinterpret_cast<HANDLE>(m_handle);
    std::size_t have = 0;
    while (have < size) {
        OVERLAPPED at{};
        // The 64-bit offset is split into two DWORDs: 0x100000010 gives Offset 0x10 and OffsetHigh
        // 1.
        at.Offset = static_cast<DWORD>(offset + have);
        at.OffsetHigh = static_cast<DWORD>((offset + have) >> 32);
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - have, 1u << 30));
        // A failed read or zero bytes (end of file) stops the loop, so a short count reports
        // either.
        if (!ReadFile(file, static_cast<char*>(buffer) + have, want, &got, &at) || got == 0)
            break;
        have += got;
    }
    return have;
}

std::size_t InputFile::read(void* buffer, std::size_t size)
{
    DWORD got = 0;
    // One ReadFile of at most 2^30 bytes; 0 means end of file, and any failure throws cannotRead.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!ReadFile(reinterpret_cast<HANDLE>(m_handle), buffer, want, &got, nullptr))
        throw Failure(exitcode::cannotRead, "Could not read " + m_path + " (" + lastErrorText() + ")");
    return got;
}

TemporaryFile::TemporaryFile(const std::string& besidePath)
    : m_path(temporaryPathFor(besidePath, GetCurrentProcessId()))
{
    // Like every path, the temporary name reaches the system in extended-length form; CREATE_NEW
    // fails if the name already exists. Without FILE_SHARE_WRITE, no one else can write to the
    // file meanwhile.
    const std::wstring name = systemPath(m_path);
    // Never over a file that is already there, whoever made it.
    // Deletion is shared so that a stop can remove the file while it is open.
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw Failure(exitcode::cannotWrite,
                      "Could not create temporary file " + m_path + " (" + lastErrorText() + ")");
    m_handle = reinterpret_cast<std::intptr_t>(file);
    // The wide name is copied to its own heap array and published in g_tempPath before the flag is
    // set, so a stop that sees the flag also finds the name.
    auto* copy = new wchar_t[name.size() + 1];
    std::copy(name.c_str(), name.c_str() + name.size() + 1, copy);
    g_tempPath = copy;
    InterlockedExchange(&g_tempArmed, 1);
}

TemporaryFile::~TemporaryFile()
{
    close();
    if (!m_kept) {
        // Disarming first means a concurrent stopNow's compare-exchange finds 0 and leaves the
        // deletion to this line.
        InterlockedExchange(&g_tempArmed, 0);
        DeleteFileW(systemPath(m_path).c_str());
    }
}

void TemporaryFile::close()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = -1;
}

bool TemporaryFile::write(const void* data, std::size_t size)
{
    return writeAll(reinterpret_cast<HANDLE>(m_handle), data, size);
}

bool TemporaryFile::writeAt(std::uint64_t offset, const void* data, std::size_t size)
{
    const auto file = reinterpret_cast<HANDLE>(m_handle);
    // A handle keeps one file position, so writeAt seeks, writes, and seeks back to the end,
    // leaving later write calls appending.
    return seekTo(file, offset, FILE_BEGIN) && writeAll(file, data, size) && seekTo(file, 0, FILE_END);
}

// The data is flushed and the handle closed before the move. Only the owner write bit 0200 maps to
// Windows: when it is clear, the file becomes read-only.
void TemporaryFile::commit(const std::string& target, std::uint32_t mode)
{
    const std::wstring from = systemPath(m_path);
    const std::wstring to = systemPath(target);
    const bool flushed = FlushFileBuffers(reinterpret_cast<HANDLE>(m_handle));
    close();
    if (!flushed)
        throw Failure(exitcode::cannotWrite, "could not finish " + m_path + " (" + lastErrorText() + ")");
    // E.g. mode 0444 sets read-only and 0644 leaves it normal; the attribute call's result is
    // ignored.
    if (!(mode & 0200))
        SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_READONLY);
    for (int attempt = 1;; ++attempt) {
        // MOVEFILE_WRITE_THROUGH returns only once the move is on disk, doing the job of the POSIX
        // folder sync.
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            break;
        // The move's error text is taken now, before heldByAnother makes calls of its own.
        const std::string error = lastErrorText();
        // Either file may be held: the package by the game, the new archive
        // for a moment by a virus scanner.
        const bool targetHeld = heldByAnother(to);
        // It retries only while one of the two files is held and fewer than ten attempts have run.
        // checkStop between pauses lets a WM_CLOSE end the wait.
        if ((targetHeld || heldByAnother(from)) && attempt < inUseRetries) {
            Sleep(inUseRetryPauseMs);
            checkStop();
            continue;
        }
        // Once retries run out, a held target gets a message naming the cause; any other failure
        // reports the move's own error.
        if (targetHeld)
            throw Failure(exitcode::cannotWrite, "could not replace " + target +
                                                     ": the file is in use by another program. Close it there "
                                                     "(the game keeps its packages open) and try again");
        throw Failure(exitcode::cannotWrite, "could not replace " + target + " (" + error + ")");
    }
    // From here the archive is in place, so neither a stop nor the destructor deletes it.
    InterlockedExchange(&g_tempArmed, 0);
    m_kept = true;
}

void installStopHandlers()
{
    SetConsoleCtrlHandler(onConsoleStop, TRUE);
    // A thread has a message queue only once it asks for one; without it the
    // WM_CLOSE that asks us to stop would be lost.
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    // The C runtime's signals are covered too, besides console control events.
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
}

// QProcess::terminate() asks a program without windows to end by posting
// WM_CLOSE to its main thread.
void checkStop()
{
    // Drains every queued message but acts only on WM_CLOSE and WM_QUIT, so such a stop takes
    // effect only when this runs, as commit does between retries.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_CLOSE || message.message == WM_QUIT)
            stopNow();
    }
}

// Windows has no umask; 0666 keeps the owner write bit, so commit leaves the file writable.
std::uint32_t newFileMode() { return 0666; }

// localtime_s returns 0 on success and takes its arguments in the reverse order of localtime_r.
bool localTime(std::time_t time, std::tm& local) { return localtime_s(&local, &time) == 0; }

// main's argv is ignored because it may not be UTF-8. The wide command line is split instead and
// each argument converted, skipping the program name; a failed split gives an empty list.
std::vector<std::string> arguments(int, char**)
{
    int count = 0;
    const std::unique_ptr<wchar_t*, decltype(&LocalFree)> argv(CommandLineToArgvW(GetCommandLineW(), &count),
                                                               &LocalFree);
    std::vector<std::string> result;
    for (int i = 1; argv && i < count; ++i)
        result.push_back(narrow(argv.get()[i]));
    return result;
}

} // namespace corvane::zip::os
