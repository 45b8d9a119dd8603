#include "engine/screens/CursorManager.h"

namespace kol {

namespace {

constexpr const char* kStandardCursor = "CursorStd";
constexpr const char* kAnimatedCursor = "CursorAni";

}  // namespace

void SetCursorMode(impl::CursorManagerImpl* manager, CursorRequest request, const std::string& name,
                   bool systemCursor) {
    if (manager == nullptr) {
        return;
    }
    switch (request) {
        case CursorRequest::Standard:
            manager->SetCursor(kStandardCursor, systemCursor);
            return;
        case CursorRequest::Animated:
            if (!manager->SetCursor(kAnimatedCursor, systemCursor)) {
                manager->SetCursor(kStandardCursor, systemCursor);
            }
            return;
        case CursorRequest::Named:
            if (!manager->SetCursor(name, systemCursor)) {
                manager->SetCursor(kStandardCursor, systemCursor);
            }
            return;
    }
}

}  // namespace kol
