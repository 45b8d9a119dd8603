#pragma once

#include <memory>

#include "engine/core/app/LocaleEventSink.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/ui/MessageDescription.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TObjectFactory.h"

namespace kol {

// A message box described in a screen's XML ("TMessage"): it holds the
// description and reads its texts again when the language changes for good.
// It has no place, update or drawing.
class TMessage : public TObjectBase, public LocaleEventSink {
public:
    // Throws when its image cannot be loaded.
    TMessage(Screen& screen, const RefCounterPtr<SettingsNode>& settings);

    const MessageDescription& GetDescription() const { return description_; }

    // A lasting change reads the texts again, and an image whose name
    // depends on the language.
    void OnLanguageChanged(Locale& locale, bool temporary) override;

private:
    MessageDescription description_;
    EventSubscription localeSubscription_;
};

// The factory that the T-object registry keeps under "TMessage".
std::unique_ptr<TObjectFactory> MakeTMessageFactory();

}  // namespace kol
