// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "zip_old_archive.h"

#include "zip_failure.h"
#include "zip_options.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace corvane::zip {

namespace {

// Shared by FileBytes readers and by readStored; one piece of an entry is read and handed on at a
// time.
constexpr std::size_t readBufferBytes = 256 * 1024;

class FileBytes : public ArchiveBytes {
public:
    explicit FileBytes(const std::string& path) : m_file(path), m_size(m_file.info().size) {}
    std::uint64_t size() const override { return m_size; }
    bool read(std::uint64_t offset, void* buffer, std::size_t size) override
    {
        // The length test is a subtraction so that offset + size cannot wrap; a range past the
        // end, or a short read, gives false.
        return offset <= m_size && m_size - offset >= size && m_file.readAt(offset, buffer, size) == size;
    }

private:
    os::InputFile m_file;
    std::uint64_t m_size;
};

// libzip reads the same bytes through a source of our own, so that files
// and memory are read alike, with every path and length the system allows.
struct SourceState {
    ArchiveBytes* bytes = nullptr;
    std::uint64_t position = 0;
    zip_error_t error{};
};

zip_int64_t sourceCommand(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* state = static_cast<SourceState*>(userdata);
    const std::uint64_t size = state->bytes->size();
    switch (command) {
    case ZIP_SOURCE_OPEN:
        state->position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // A position at or past the end leaves nothing, so the read returns 0 and libzip sees the
        // end of the data.
        const std::uint64_t left = state->position < size ? size - state->position : 0;
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(length, left));
        if (count > 0 && !state->bytes->read(state->position, data, count)) {
            zip_error_set(&state->error, ZIP_ER_READ, EIO);
            return -1;
        }
        state->position += count;
        return static_cast<zip_int64_t>(count);
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    // Only the size is reported; libzip gets every other fact by reading the bytes.
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) {
            zip_error_set(&state->error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = size;
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        // Hands libzip the error stored by the last failing command.
        return zip_error_to_data(&state->error, data, length);
    case ZIP_SOURCE_SEEK: {
        // libzip's helper turns the offset and origin in data into an absolute position and
        // refuses one outside 0..size.
        const zip_int64_t at = zip_source_seek_compute_offset(state->position, size, data, length, &state->error);
        if (at < 0)
            return -1;
        state->position = static_cast<std::uint64_t>(at);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(state->position);
    case ZIP_SOURCE_SUPPORTS:
        // SEEK and TELL are listed with the rest so that libzip can reach the directory at the end
        // without reading everything before it.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&state->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// libzip's view of the archive, for as long as it is asked.
struct Library {
    SourceState state;
    zip_t* archive = nullptr;

    // zip_discard closes the archive without writing anything back.
    ~Library()
    {
        if (archive)
            zip_discard(archive);
        zip_error_fini(&state.error);
    }
};

} // namespace

OldArchive::OldArchive() = default;
OldArchive::~OldArchive() = default;

void OldArchive::close() { m_bytes.reset(); }

void OldArchive::refuse(const Finding& finding) const
{
    // Every refusal of the old archive ends the run with badArchive; the message names the archive
    // path.
    throw Failure(exitcode::badArchive, describe(finding, m_path), finding.problem);
}

void OldArchive::damaged(Problem problem, std::size_t index, std::uint64_t number) const
{
    // at() checks the index, so a wrong one throws std::out_of_range instead of reading past the
    // entries.
    refuse({problem, m_records.entries.at(index).name, number});
}

void OldArchive::open(const std::string& path)
{
    m_path = path;
    std::string error;
    const os::Found found = os::inspect(path, m_status, error);
    // No archive yet: m_exists stays false and the run creates a new one.
    if (found == os::Found::missing)
        return;
    if (found == os::Found::failed)
        throw Failure(exitcode::cannotWrite, "Could not open " + path + " (" + error + ")");
    m_exists = true;
    if (!m_status.regular)
        throw Failure(exitcode::cannotWrite, path + " is not a regular file");
    // An empty file counts as existing, but m_bytes stays empty and m_records has no entries.
    if (m_status.size == 0)
        return; // an empty file holds no entries yet
    open(std::make_unique<FileBytes>(path), path);
}

void OldArchive::open(std::unique_ptr<ArchiveBytes> bytes, const std::string& shownPath)
{
    m_path = shownPath;
    m_exists = true;
    m_bytes = std::move(bytes);
    if (Finding problem = readRecords(*m_bytes, m_records))
        refuse(problem);
    // One CRC slot per entry, filled by checkData; copyData compares against it.
    m_storedCrc.assign(m_records.entries.size(), 0);

    // libzip reads the directory on its own, and where it reads the archive
    // it must read the same entries. Its consistency check is left out, and
    // so is an archive it will not open: both also judge what the game
    // ignores (times, comment lengths, duplicate names), and the records
    // above judge what the game compares.
    Library library;
    library.state.bytes = m_bytes.get();
    zip_error_init(&library.state.error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(sourceCommand, &library.state, &error);
    if (source)
        library.archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!library.archive) {
        // The source is freed here because no zip_t took it over.
        if (source)
            zip_source_free(source);
        return;
    }
    const std::vector<RawEntry>& entries = m_records.entries;
    // A difference in count alone means the two readers see different archives, whatever the
    // entries hold.
    if (zip_get_num_entries(library.archive, ZIP_FL_UNCHANGED) != static_cast<zip_int64_t>(entries.size()))
        refuse({Problem::readersCountDiffer, {}, 0});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RawEntry& entry = entries[i];
        // libzip reads an encrypted entry's method from its encryption's own
        // field; such an entry is never carried (checkCarriable).
        if (entry.flags & flagEncrypted)
            continue;
        zip_stat_t stat;
        // Size, compressed size, CRC and method are compared because those are what the copy
        // relies on and what the game reads.
        const bool same = zip_stat_index(library.archive, i, ZIP_FL_UNCHANGED, &stat) == 0 &&
            stat.size == entry.uncompressedSize && stat.comp_size == entry.compressedSize &&
            stat.crc == entry.crc && stat.comp_method == static_cast<zip_int32_t>(entry.method);
        if (!same)
            refuse({Problem::readersDisagree, entry.name, 0});
    }
}

void OldArchive::checkCarriable(std::size_t index) const
{
    const RawEntry& entry = m_records.entries.at(index);
    // damaged never returns, so the checks run in this order and only the first problem found is
    // reported.
    if (entry.flags & flagEncrypted)
        damaged(Problem::encrypted, index);
    if (entry.method != methodStored && entry.method != methodDeflated)
        damaged(Problem::unreadableMethod, index, entry.method);
    if (entry.name.empty())
        damaged(Problem::emptyName, index);
}

std::uint64_t OldArchive::checkData(std::size_t index)
{
    const RawEntry& entry = m_records.entries.at(index);
    // The game reads the directory's sizes and no further than the next
    // record; the stream may end sooner, and then it is carried as long as
    // it is.
    const std::uint64_t room = std::min(entry.compressedSize, entry.spaceEnd - entry.dataOffset);
    const bool beyondRoom = entry.compressedSize > room;
    const Problem noRoom =
        entry.spaceEnd == m_records.directoryOffset ? Problem::runsIntoDirectory : Problem::dataOverlaps;
    std::uint32_t crc = 0;
    if (entry.method == methodStored) {
        // Stored data has no stream end of its own, so it must be whole: equal sizes and all of it
        // inside its room.
        if (entry.compressedSize != entry.uncompressedSize)
            damaged(Problem::storedSizesDiffer, index);
        if (beyondRoom)
            damaged(noRoom, index);
        m_storedCrc.at(index) = readStored(index, room, [&](const unsigned char* data, std::size_t size) {
            crc = static_cast<std::uint32_t>(crc32(crc, data, static_cast<uInt>(size)));
        });
        if (crc != entry.crc)
            damaged(Problem::crcFails, index);
        // Here room equals compressedSize, since a stored entry beyond its room has already been
        // refused.
        return room;
    }
    z_stream z{};
    // Negative window bits select raw deflate with no zlib header, as zip entries store it; a
    // failure here is treated as running out of memory.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        throw std::bad_alloc();
    std::vector<unsigned char> out(readBufferBytes);
    std::uint64_t consumed = 0;
    std::uint32_t consumedCrc = 0;
    std::uint64_t produced = 0;
    Problem problem = Problem::none;
    int status = Z_OK;
    try {
        readStored(index, room, [&](const unsigned char* data, std::size_t size) {
            // readStored keeps reading to the end of the room, but once the stream has ended or
            // failed the rest is ignored.
            if (status == Z_STREAM_END || problem != Problem::none)
                return;
            z.next_in = const_cast<unsigned char*>(data);
            z.avail_in = static_cast<uInt>(size);
            // All of this input is unpacked before more is read, however
            // much it unpacks to.
            while (status != Z_STREAM_END && problem == Problem::none && (z.avail_in > 0 || z.avail_out == 0)) {
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
                status = inflate(&z, Z_NO_FLUSH);
                // Z_BUF_ERROR only means no progress could be made without more input or output
                // room, so it is not damage.
                if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                    problem = Problem::streamDamaged;
                const std::size_t got = out.size() - z.avail_out;
                produced += got;
                crc = static_cast<std::uint32_t>(crc32(crc, out.data(), static_cast<uInt>(got)));
                // Checked after every piece of output, so a stream that unpacks far beyond its
                // stated size is stopped early.
                if (produced > entry.uncompressedSize)
                    problem = Problem::unpacksLarger;
                // All input consumed and nothing more to unpack: return to readStored for the next
                // piece.
                if (status == Z_BUF_ERROR && z.avail_in == 0)
                    break;
            }
            // After Z_STREAM_END, avail_in holds bytes that follow the stream; they are not
            // counted, so consumed is exactly the stream's length.
            consumed += size - z.avail_in;
            // CRC of the consumed bytes only, which is what copyData reads again when given the
            // returned length.
            consumedCrc = static_cast<std::uint32_t>(crc32(consumedCrc, data, static_cast<uInt>(size - z.avail_in)));
        });
    } catch (...) {
        // readStored may throw (damaged, a stop request or the sink), and zlib's state must still
        // be freed.
        inflateEnd(&z);
        throw;
    }
    inflateEnd(&z);
    if (problem == Problem::none && status != Z_STREAM_END)
        problem = beyondRoom ? noRoom : Problem::streamCutShort;
    if (problem != Problem::none)
        damaged(problem, index, entry.uncompressedSize);
    if (produced != entry.uncompressedSize)
        damaged(Problem::unpacksSmaller, index, entry.uncompressedSize);
    if (crc != entry.crc)
        damaged(Problem::crcFails, index);
    m_storedCrc.at(index) = consumedCrc;
    return consumed;
}

std::uint32_t OldArchive::readStored(std::size_t index, std::uint64_t length, const DataSink& sink)
{
    const RawEntry& entry = m_records.entries.at(index);
    // One buffer for all entries: an archive may hold 65,535 small ones.
    m_buffer.resize(readBufferBytes);
    std::uint32_t crc = 0;
    for (std::uint64_t done = 0; done < length;) {
        // Lets a stop request arrive between pieces of a large entry.
        os::checkStop();
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, m_buffer.size()));
        if (!m_bytes->read(entry.dataOffset + done, m_buffer.data(), piece))
            damaged(Problem::dataUnreadable, index);
        crc = static_cast<std::uint32_t>(crc32(crc, m_buffer.data(), static_cast<uInt>(piece)));
        sink(m_buffer.data(), piece);
        done += piece;
    }
    return crc;
}

void OldArchive::copyData(std::size_t index, std::uint64_t length, const DataSink& sink)
{
    // Precondition: checkData ran for this entry and length is what it returned; bytes that
    // changed since then give dataChanged.
    if (readStored(index, length, sink) != m_storedCrc.at(index))
        damaged(Problem::dataChanged, index);
}

} // namespace corvane::zip
