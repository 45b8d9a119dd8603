/*
 * Runs the screen stack: the root SuperScreen updates and draws the manager's four layers each
 * frame, and the manager fills those layers. ShowScreen swaps the main sequence's screen.
 * ShowModal deactivates the screens below, adds a popup (and optionally a shade) to the popup
 * layer, runs a loop until it closes, then closes it and restores what it deactivated. Tick,
 * called by the root between the lower layers' updates and the cursor layer's, sweeps finished
 * sequences and fires the per-frame events. ReleaseScreens breaks the references among layers,
 * root and runner.
 */
#include "engine/stdscreens/ScreenManager.h"

#include <utility>

#include "engine/core/base/EventJunction.h"
#include "engine/core/base/Log.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/render/Renderer.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/stdscreens/MessageScreen.h"
#include "engine/stdscreens/StandardScreenFactory.h"

namespace kol {
namespace {

// A sequence that has no transition, or whose newest one closes and is done.
class ClosedSequence : public ScreenPredicate {
public:
    // A screen that is not a transition sequence never matches, so plain entries of a layer are
    // never swept.
    bool Matches(Screen& screen) override {
        const auto* sequence = dynamic_cast<impl::TransitionSequence*>(&screen);
        if (sequence == nullptr) {
            return false;
        }
        const RefCounterPtr<impl::TransitionNode>& newest = sequence->GetNewestNode();
        return !newest || (!newest->GetTransition()->IsOpening() && newest->IsDone());
    }
};

// A transition that may not run yet or has not finished.
bool IsMoving(const impl::TransitionNode* node) {
    // A null node counts as still; otherwise the node keeps moving until it is settled and its
    // transition has also finished.
    return node != nullptr && (!node->IsSettled() || !node->GetTransition()->IsFinished());
}

}  // namespace

namespace impl {

SuperScreen::SuperScreen(const RefCounterPtr<GameContext>& context, ScreenManager& manager)
    : Screen(context), manager_(manager) {
    SetActive(true);
}

void SuperScreen::Reload(ProgressInfo /*progress*/) {
    // The new root takes this one's place; the layers themselves are not reloaded here.
    ReplaceWith(MakeRef<SuperScreen>(GetContextPtr(), manager_));
}

void SuperScreen::Update() {
    // The standard cursor is requested every frame before any layer updates; without a cursor
    // manager nothing is set.
    if (impl::CursorManagerImpl* cursors = GetContext().GetCursorManager()) {
        cursors->SetCursor("CursorStd", false);
    }
    // Layers update bottom up, and a null or hidden layer is skipped.
    for (Screen* layer : {static_cast<Screen*>(manager_.mainSequence_.Get()),
                          static_cast<Screen*>(manager_.popupLayer_.Get()),
                          static_cast<Screen*>(manager_.overlayLayer_.Get())}) {
        if (layer != nullptr && layer->IsVisible()) {
            layer->Update();
        }
    }
    // Housekeeping runs after the lower layers update, so sequences that finished closing during
    // these updates are taken out in the same frame.
    manager_.Tick(GetClock().delta);
    Screen* cursorLayer = manager_.cursorLayer_.Get();
    if (cursorLayer != nullptr && cursorLayer->IsVisible()) {
        cursorLayer->Update();
    }
}

void SuperScreen::PrepareRender() {
    for (Screen* layer : {static_cast<Screen*>(manager_.mainSequence_.Get()),
                          static_cast<Screen*>(manager_.popupLayer_.Get()),
                          static_cast<Screen*>(manager_.overlayLayer_.Get())}) {
        if (layer != nullptr && layer->IsVisible()) {
            layer->PrepareRender();
        }
    }
    // Unlike the other three layers, the cursor layer prepares even while hidden.
    if (Screen* cursorLayer = manager_.cursorLayer_.Get()) {
        cursorLayer->PrepareRender();
    }
}

void SuperScreen::Render() {
    Screen* main = manager_.mainSequence_.Get();
    Screen* popups = manager_.popupLayer_.Get();
    Screen* overlays = manager_.overlayLayer_.Get();
    // A missing layer counts as transparent. Example: with an opaque popup layer and a transparent
    // overlay, the main sequence is skipped, the popups draw, then overlay and cursor.
    const bool overlaysTransparent = overlays == nullptr || overlays->IsTransparent();
    const bool popupsTransparent = popups == nullptr || popups->IsTransparent();
    if (main != nullptr && overlaysTransparent && popupsTransparent) {
        main->Render();
    }
    if (popups != nullptr && overlaysTransparent) {
        popups->Render();
    }
    // Overlay and cursor layers draw last, with no visibility or transparency check.
    for (Screen* layer : {overlays, static_cast<Screen*>(manager_.cursorLayer_.Get())}) {
        if (layer != nullptr) {
            layer->Render();
        }
    }
}

}  // namespace impl

ScreenManager::ScreenManager(const RefCounterPtr<GameContext>& context)
    : context_(context),
      mainSequence_(MakeRef<impl::TransitionSequence>(context, nullptr, nullptr)),
      cursorLayer_(MakeRef<impl::CursorScreen>(context)),
      popupLayer_(MakeRef<CompositeScreen>(context)),
      overlayLayer_(MakeRef<CompositeScreen>(context)) {
    // The root is made after the layers, which it reads through the manager each frame; the runner
    // runs its loops over the root.
    root_ = MakeRef<impl::SuperScreen>(context, *this);
    runner_ = MakeRef<GameLoopRunner>(root_.Hold());
    // These subscriptions bring the step, pump, paint and release-resources events to this
    // manager.
    contextSubscription_ = EventSubscription(*context_, this);
    windowSubscription_ = EventSubscription(*context_->GetWindow(), this);
    // The relay hears the main sequence and both composite layers' screen lists; the cursor
    // layer's events are not relayed.
    relaySubscriptions_.emplace_back(mainSequence_->GetEventSource(), &relay_);
    relaySubscriptions_.emplace_back(popupLayer_->GetScreenList(), &relay_);
    relaySubscriptions_.emplace_back(overlayLayer_->GetScreenList(), &relay_);
}

ScreenManager::~ScreenManager() {
    // Subscriptions end first, so no window or context event reaches a manager being torn down.
    contextSubscription_.Reset();
    windowSubscription_.Reset();
    GetDebugLog(LogSeverityInfo) << "ScreenManager was destroyed.";
}

Screen* ScreenManager::GetCurrentMainScreen() const {
    if (!mainSequence_) {
        return nullptr;
    }
    const RefCounterPtr<impl::TransitionNode>& newest = mainSequence_->GetNewestNode();
    // A screen whose newest transition is closing is already on its way out and no longer counts
    // as current.
    if (!newest || !newest->GetTransition()->IsOpening()) {
        return nullptr;
    }
    return &newest->GetTransition()->GetScreen();
}

void ScreenManager::ShowScreen(const RefCounterPtr<Screen>& screen, bool run, double duration) {
    if (!runner_) {
        return;
    }
    // The runner may be released by a screen while the loop runs.
    const RefCounterPtr<GameLoopRunner> runner = runner_;
    // Showing the current screen again does not restart its transition; the loop only reruns it
    // with show parameter 1.
    if (screen.Get() == GetCurrentMainScreen()) {
        if (run) {
            runner->RunScreen(screen, 1, duration);
        }
        return;
    }
    // The remembered states are dropped, so a modal run that ends after this switch finds an empty
    // stack and reactivates nothing.
    modalStates_.clear();
    mainSequence_->SetScreen(screen, nullptr, nullptr);
    if (run) {
        runner->RunScreen(screen, 0, duration);
    }
}

void ScreenManager::ShowModal(const RefCounterPtr<TModalScreen>& popup, bool withShade, double duration) {
    if (!context_->IsRunning() || !runner_) {
        // A cached popup must not hand its last answer to this caller.
        popup->ClearResult();
        return;
    }
    const RefCounterPtr<GameLoopRunner> runner = runner_;
    // The screens below are deactivated before the shade and popup join the layer, so the new
    // entries are not remembered and stay active.
    PushModalState();
    const ShadeTriggers shade = withShade ? AddPauseShade(popup) : ShadeTriggers{};
    const int32_t id = AddToPopupLayer(popup);
    runner->RunScreen(popup, 0, duration);
    // The popup's entry closes with its close transition; housekeeping removes it once that
    // finishes.
    RemoveFromPopupLayer(true, id);
    // A popup that ran out of time, or closed before it ever opened, takes
    // its shade along.
    for (const RefCounterPtr<impl::ModalScreenTransitionTrigger>& trigger : {shade.opening, shade.closing}) {
        if (trigger) {
            trigger->ForceRelease();
        }
    }
    // Activity returns to the screens below only after CloseSequence has deactivated the popup.
    PopModalState();
}

StandardScreenFactory& ScreenManager::GetStandardScreens() {
    if (!standardScreens_) {
        standardScreens_ = std::make_unique<StandardScreenFactory>(*this);
    }
    return *standardScreens_;
}

int32_t ScreenManager::ShowMessage(const MessageDescription& message, double duration) {
    RefCounterPtr<MessageScreen> pattern;
    // Each message gets a fresh box made from the pattern, and its result is read after the modal
    // run returns.
    if (GetStandardScreens().CreateMessageScreen(pattern)) {
        const RefCounterPtr<MessageScreen> box = pattern->Create(message);
        ShowModal(box, true, duration);
        return box->GetResult().kind;
    }
    // Example: a message whose default button is No answers kNo without ever being shown.
    switch (message.defaultButton) {
        case kMessageButtonOk:
            return ModalResult::kOk;
        case kMessageButtonYes:
            return ModalResult::kYes;
        case kMessageButtonNo:
            return ModalResult::kNo;
        default:
            return ModalResult::kNone;
    }
}

void ScreenManager::ShowAttention(const std::string& text) {
    // Duration 0 keeps the box up until answered; the answer is dropped.
    ShowMessage(MessageDescription(GetText("Common/Attention"), text, {kMessageButtonOk}, kMessageButtonOk,
                                   std::string()),
                0.0);
}

ScreenManager::ShadeTriggers ScreenManager::AddPauseShade(const RefCounterPtr<Screen>& popup) {
    Screen* covered = GetCurrentMainScreen();
    // A shade needs a main screen to cover; with none, or no popup layer, the run goes unshaded
    // and both triggers are null.
    if (covered == nullptr || !popupLayer_) {
        return {};
    }
    const auto shade = MakeRef<impl::ScreenShade>(RefCounterPtr<Screen>(covered), context_);
    const auto sequence = MakeRef<impl::TransitionSequence>(context_, nullptr, nullptr);
    ShadeTriggers triggers{MakeRef<impl::ModalScreenTransitionTrigger>(popup, true),
                           MakeRef<impl::ModalScreenTransitionTrigger>(popup, false)};
    // The shade gets a sequence of its own that opens and is queued at once to close, each step
    // paired with a trigger on the popup (true for opening, false for closing).
    sequence->SetScreen(shade, nullptr, triggers.opening);
    sequence->CloseCurrent(nullptr, triggers.closing);
    // The shade joins the layer before the popup's own entry is added.
    popupLayer_->GetScreenList().Add(sequence);
    return triggers;
}

int32_t ScreenManager::AddToPopupLayer(const RefCounterPtr<Screen>& popup) {
    return popupLayer_->GetScreenList().Add(MakeRef<impl::TransitionSequence>(context_, popup, nullptr));
}

void ScreenManager::RemoveFromPopupLayer(bool withCloseTransition, int32_t id) {
    if (!popupLayer_) {
        return;
    }
    // Without a close transition the entry goes at once; an entry that is not a transition
    // sequence is not closed, but the sweep still runs.
    if (!withCloseTransition) {
        popupLayer_->GetScreenList().Remove(id);
        return;
    }
    if (auto* sequence = dynamic_cast<impl::TransitionSequence*>(popupLayer_->GetScreenList().Find(id))) {
        CloseSequence(*sequence);
    }
    RemoveClosedSequences();
}

void ScreenManager::CloseSequence(impl::TransitionSequence& sequence) {
    const RefCounterPtr<impl::TransitionNode>& newest = sequence.GetNewestNode();
    // The screen stops being active while its close transition plays; a sequence whose newest
    // transition already closes is still asked to close.
    if (newest && newest->GetTransition()->IsOpening()) {
        newest->GetTransition()->GetScreen().SetActive(false);
    }
    sequence.CloseCurrent(nullptr, nullptr);
}

void ScreenManager::RemoveClosedSequences() {
    ClosedSequence closed;
    // The main sequence is never swept; only popup and overlay entries leave this way.
    for (CompositeScreen* layer : {popupLayer_.Get(), overlayLayer_.Get()}) {
        if (layer != nullptr) {
            layer->GetScreenList().RemoveIf(closed);
        }
    }
}

void ScreenManager::PushModalState() {
    // Every active screen is collected before any is deactivated, and the held references keep
    // them alive until PopModalState. Inactive ones are left out, so a nested run never wakes
    // screens an outer run switched off.
    std::vector<ScreenRefCounterPtr<Screen>> deactivated;
    if (mainSequence_ && mainSequence_->IsActive()) {
        deactivated.emplace_back(mainSequence_.Hold());
    }
    if (popupLayer_) {
        ScreenList& popups = popupLayer_->GetScreenList();
        for (int32_t id : popups.GetIds()) {
            Screen* entry = popups.Find(id);
            if (entry->IsActive()) {
                deactivated.emplace_back(RefCounterPtr<Screen>(entry));
            }
        }
    }
    for (const ScreenRefCounterPtr<Screen>& screen : deactivated) {
        screen->SetActive(false);
    }
    modalStates_.push_back(std::move(deactivated));
}

void ScreenManager::PopModalState() {
    // An empty stack, as after ShowScreen cleared it, makes this a no-op.
    if (modalStates_.empty()) {
        return;
    }
    const std::vector<ScreenRefCounterPtr<Screen>> state = std::move(modalStates_.back());
    modalStates_.pop_back();
    for (const ScreenRefCounterPtr<Screen>& screen : state) {
        screen->SetActive(true);
    }
}

void ScreenManager::Tick(float seconds) {
    RemoveClosedSequences();
    // OnUpdate goes out through the global junction every frame, after the sweep.
    impl::EventJunction::GetInstance()->Fire(&impl::EventJunctionEventSink::OnUpdate, this, seconds);
    // OnFirstSettled fires once per manager: on the first tick where the main sequence is empty or
    // its newest transition is done.
    if (!firstSettled_ && mainSequence_) {
        const RefCounterPtr<impl::TransitionNode>& newest = mainSequence_->GetNewestNode();
        if (!newest || newest->IsDone()) {
            firstSettled_ = true;
            impl::EventJunction::GetInstance()->Fire(&impl::EventJunctionEventSink::OnFirstSettled, this);
        }
    }
}

namespace {

// True when any was reloaded.
bool ReloadActiveEntries(ScreenList& list) {
    bool reloaded = false;
    for (int32_t id : list.GetIds()) {
        Screen* entry = list.Find(id);
        if (entry != nullptr && entry->IsActive()) {
            // Each active entry reloads with empty progress; inactive ones are left as they are.
            entry->Reload(ProgressInfo());
            reloaded = true;
        }
    }
    return reloaded;
}

}  // namespace

void ScreenManager::ReloadScreens() {
    // Nothing reloads after ReleaseScreens; overlays are tried first, and any active one ends the
    // call there.
    if (!runner_ || ReloadActiveEntries(overlayLayer_->GetScreenList())) {
        return;
    }
    // While a modal run has deactivated the main sequence, only the active popups reload.
    if (!mainSequence_->IsActive()) {
        ReloadActiveEntries(popupLayer_->GetScreenList());
        return;
    }
    if (cursorLayer_) {
        cursorLayer_->Reload(ProgressInfo());
    }
    // Popups are dropped without close transitions before the main sequence reloads.
    popupLayer_->GetScreenList().Clear();
    mainSequence_->Reload(ProgressInfo());
    // The reloaded main sequence is made visible and active whatever state it was left in.
    mainSequence_->SetVisible(true);
    mainSequence_->SetActive(true);
}

void ScreenManager::ReleaseScreens() {
    // The relay subscriptions go before the layers they listen to.
    relaySubscriptions_.clear();
    mainSequence_.Reset();
    cursorLayer_.Reset();
    popupLayer_.Reset();
    overlayLayer_.Reset();
    root_.Reset();
    runner_.Reset();
    standardScreens_.reset();
}

void ScreenManager::OnPaint(Window* window) {
    // While the window is active the loop draws its own frames; after ReleaseScreens there is
    // nothing to draw.
    if (window->IsActive() || !root_) {
        return;
    }
    Renderer& renderer = *context_->GetRenderer();
    // A frame that fails to begin is skipped whole, with no end or present.
    if (renderer.BeginFrame()) {
        root_->Render();
        renderer.EndFrame();
        renderer.Present();
    }
}

void ScreenManager::OnReleaseResources(Window* /*window*/) {
    context_->GetFontManager()->ReleaseUnused();
    context_->GetGraphicCache()->ReleaseUnused(nullptr);
    // This makes a factory if none exists, even after ReleaseScreens.
    GetStandardScreens().ClearCache();
}

void ScreenManager::OnStepRequested(GameContext& /*context*/, float seconds) {
    // Step and pump requests are dropped once the runner is released.
    if (runner_) {
        runner_->GetLoop().Step(seconds);
    }
}

void ScreenManager::OnPumpRequested(GameContext& /*context*/) {
    if (runner_) {
        runner_->GetLoop().PumpMessages(false);
    }
}

bool ScreenManager::WaitTransitionsExitCondition::ShouldExit() {
    // Any moving transition in the main sequence keeps the loop running whatever the popups do.
    if (manager_.mainSequence_ && IsMoving(manager_.mainSequence_->GetNewestNode().Get())) {
        return false;
    }
    // With the popup layer released only the main sequence counts.
    if (!manager_.popupLayer_) {
        return true;
    }
    ScreenList& popups = manager_.popupLayer_->GetScreenList();
    for (int32_t id : popups.GetIds()) {
        // Entries that are not transition sequences never hold the loop.
        if (Matches(*popups.Find(id))) {
            return false;
        }
    }
    return true;
}

bool ScreenManager::WaitTransitionsExitCondition::Matches(Screen& screen) {
    const auto* sequence = dynamic_cast<impl::TransitionSequence*>(&screen);
    return sequence != nullptr && IsMoving(sequence->GetNewestNode().Get());
}

}  // namespace kol
