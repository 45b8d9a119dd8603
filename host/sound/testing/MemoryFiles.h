/*
 * Gives tests in-memory sound files. A factory maps names to byte vectors, hands out a fresh
 * reader over a copy of them on each open, and counts the opens by name.
 */
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/sound/FileReader.h"

namespace host::sound::testing {

// A file reader over bytes in memory.
class MemoryFileReader : public FileReader {
public:
    MemoryFileReader(std::string name, std::vector<uint8_t> bytes)
        : name_(std::move(name)), bytes_(std::move(bytes)) {}

    int32_t Read(void* buffer, int32_t count) override {
        // Seek keeps position_ within the size, so the upper bound is never below 0; a negative
        // count reads nothing.
        const int32_t arrived = std::clamp(count, 0, GetSize() - position_);
        if (arrived > 0) {
            std::memcpy(buffer, bytes_.data() + position_, size_t(arrived));
        }
        position_ += arrived;
        return arrived;
    }
    bool Seek(int32_t position, bool relative) override {
        // Offsets are summed in 64 bits, so a relative seek cannot overflow before the range
        // check.
        const int64_t target = int64_t(position) + (relative ? position_ : 0);
        if (target < 0 || target > GetSize()) {
            return false;
        }
        position_ = int32_t(target);
        return true;
    }
    int32_t GetSize() override { return int32_t(bytes_.size()); }
    int32_t GetPosition() override { return position_; }
    std::string GetFileName() const override { return name_; }

private:
    std::string name_;
    std::vector<uint8_t> bytes_;
    int32_t position_ = 0;
};

// Files by name, and how often each was opened.
class MemoryFileFactory : public FileFactory {
public:
    // Adding a name again replaces its bytes.
    void Add(const std::string& name, std::vector<uint8_t> bytes) { files_[name] = std::move(bytes); }

    kol::RefCounterPtr<FileReader> CreateFileReader(const std::string& name) override {
        const auto found = files_.find(name);
        if (found == files_.end()) {
            return nullptr;
        }
        // Counted only when the file exists; each reader gets its own copy and position, so
        // readers never disturb each other.
        ++opened_[name];
        return kol::MakeRef<MemoryFileReader>(name, found->second);
    }

    int TimesOpened(const std::string& name) const {
        const auto found = opened_.find(name);
        // A name never opened answers 0.
        return found != opened_.end() ? found->second : 0;
    }

private:
    std::map<std::string, std::vector<uint8_t>> files_;
    std::map<std::string, int> opened_;
};

}  // namespace host::sound::testing
