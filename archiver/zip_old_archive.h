// SPDX-FileCopyrightText: 2026 Corvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The archive being updated. It is untrusted input, judged as the game reads
// it: zip_records.h reads every record as the game does, and libzip, fuzzed
// upstream, reads the directory again and must agree on every entry the
// game could read. An entry is carried over as it is, without recompressing,
// once its data has unpacked to its size and CRC, and only as far as its
// deflate stream really goes.
#pragma once

#include "zip_os.h"
#include "zip_records.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvane::zip {

using DataSink = std::function<void(const unsigned char*, std::size_t)>;

class OldArchive {
public:
    OldArchive();
    ~OldArchive();
    OldArchive(const OldArchive&) = delete;
    OldArchive& operator=(const OldArchive&) = delete;

    // The archive at path, if there is one. Throws Failure when it cannot be
    // read or when the readers disagree on it.
    void open(const std::string& path);
    // The same for bytes from anywhere; shownPath names them in messages.
    void open(std::unique_ptr<ArchiveBytes> bytes, const std::string& shownPath);

    bool exists() const { return m_exists; }
    const os::FileInfo& status() const { return m_status; }
    const std::vector<RawEntry>& entries() const { return m_records.entries; }
    const std::string& comment() const { return m_records.comment; }

    // Throws Failure for an entry that the game could not read once carried.
    void checkCarriable(std::size_t index) const;
    // Unpacks the entry's data whole, to its size and CRC, and returns how
    // many stored bytes it takes: a deflate stream may end before the space
    // its header gives it. Throws Failure when it is damaged.
    std::uint64_t checkData(std::size_t index);
    // Hands those stored bytes to sink, checked to be the ones checkData read.
    void copyData(std::size_t index, std::uint64_t length, const DataSink& sink);
    void close();

private:
    [[noreturn]] void refuse(const Finding& finding) const;
    [[noreturn]] void damaged(Problem problem, std::size_t index, std::uint64_t number = 0) const;
    // Hands length stored bytes to sink; returns their CRC.
    std::uint32_t readStored(std::size_t index, std::uint64_t length, const DataSink& sink);

    std::string m_path;
    std::unique_ptr<ArchiveBytes> m_bytes;
    std::vector<std::uint32_t> m_storedCrc; // of each entry's stored bytes, as checkData read them
    std::vector<unsigned char> m_buffer; // for reading entries, made once
    bool m_exists = false;
    os::FileInfo m_status;
    RawArchive m_records;
};

} // namespace corvane::zip
