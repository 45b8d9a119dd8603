#pragma once

#include <cstdint>
#include <string>

#include "engine/core/io/DataPackageEncoderInputStream.h"
#include "engine/core/io/DataPackageFormat.h"

namespace kol::impl {

// The stored bytes of one record of a data package. It keeps its own
// position and holds the package's lock only while it reads, so that records
// of several packages can be open in several threads at once without a wait
// cycle between their locks.
class DataPackageRecordStream : public InputRandomAccessStream {
public:
    DataPackageRecordStream(DataPackageEncoderInputStream* package, DataPackageEntry entry);

    // The package's name, "/" and the record's name.
    std::string GetName() const override { return package_->GetName() + "/" + entry_.name; }
    // The stored size.
    uint32_t GetSize() override { return entry_.storedSize; }
    uint32_t GetPosition() override { return position_; }

    uint32_t Read(void* buffer, uint32_t count) override;
    // The position may reach the stored size; beyond it (or before the start)
    // the seek throws.
    void Seek(int32_t offset, SeekOrigin origin) override;

private:
    RefCounterPtr<DataPackageEncoderInputStream> package_;
    const DataPackageEntry entry_;
    uint32_t position_ = 0;
};

}  // namespace kol::impl
