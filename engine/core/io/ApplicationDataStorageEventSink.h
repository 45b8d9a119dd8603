#pragma once

namespace kol {

class ApplicationDataStorage;

// Told when the application data storage moves, so that files kept open there
// are opened again at the new place.
class ApplicationDataStorageEventSink {
public:
    virtual void OnApplicationDataStorageChanged(ApplicationDataStorage& storage) = 0;

protected:
    ~ApplicationDataStorageEventSink() = default;
};

}  // namespace kol
