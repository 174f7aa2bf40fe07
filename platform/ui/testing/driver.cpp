/*
 * Lets gtest tests drive the ui layer as a user would, by installing a Driver as the backend.
 * Acting methods build an InputEvent, post it, and dispatch it at once through RunPending; inside
 * a callback or a Then() step, the input instead stays queued for the program's own waiting loop.
 * The backend overrides answer each pop-up from script_ strictly in order through Front.
 * WaitForInput serves queued input, then steps the virtual clock toward an Advance target, then
 * runs Then() steps, and throws ScriptExhausted when a nested wait can never end. Seeing methods
 * read the model through FindControl and FindPanel and fail the test when a control is missing.
 */
#include "platform/ui/testing/driver.h"

#include <gtest/gtest.h>

#include "platform/ui/toolbar.h"
#include "platform/util/util.h"

#include <algorithm>
#include <cmath>

namespace ui::testing {

namespace {

// What the user does on a control (control 0: on the panel itself).
InputEvent UserInput(InputEvent::Kind kind, int panel, int control = 0) {
    InputEvent e;
    e.kind = kind;
    e.panel = panel;
    e.control = control;
    return e;
}

// Indexed by Driver::Step::Kind, for the failure messages.
const char* const kStepNames[] = {"message",        "generic pop-up", "generic pop-up",
                                  "file selection", "pop-up menu",    "Then() step"};

}  // namespace

// clock_ and clockInstalled_ are members, so they are built, and the virtual clock installed,
// before this body runs. The layer is reset before the driver becomes the backend, so state from
// earlier tests is cleared first. The previous error hook is kept so the destructor can restore
// it.
Driver::Driver() {
    util::ClaimInterfaceThread();
    ResetUserInterface();
    SetBackend(this);
    previousHook_ = SetErrorHook([this](const RefusedCall& r) { OnRefusal(r); });
}

// Leftover steps are reported before the script is cleared. The layer is then reset while this
// object is still the backend, and teardown runs in reverse of construction. Members such as
// clockInstalled_ are destroyed only after this body, so the virtual clock stays installed through
// the reset.
Driver::~Driver() {
    for (const Step& s : script_) {
        ADD_FAILURE() << "scripted " << kStepNames[s.kind] << " was never used";
    }
    script_.clear();
    ResetUserInterface();
    SetBackend(nullptr);
    SetErrorHook(std::move(previousHook_));
    util::ReleaseInterfaceThread();
}

// ---- refused calls ----------------------------------------------------------------

Driver::Refusal::Refusal(Driver& driver, std::string call, int result)
    : driver_(driver), call_(std::move(call)), result_(result) {
    // Registers by address. ExpectRefusal returns a prvalue and copying is deleted, so the object
    // is built in place and the stored pointer stays valid until its destructor removes it.
    driver_.expected_.push_back(this);
}

Driver::Refusal::~Refusal() {
    auto& list = driver_.expected_;
    // The entry is erased by identity, so nested expectations may end in any order.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (seen_ == 0)
        ADD_FAILURE() << "the expected refusal of " << call_
                      << (result_ != 0 ? " with " + std::to_string(result_) : std::string())
                      << " never came";
}

// Every refusal is logged in refused_ before matching, so Refused() also lists those an
// expectation accepted.
void Driver::OnRefusal(const RefusedCall& refused) {
    refused_.push_back(refused);
    // The innermost expectation that matches takes it.
    for (auto it = expected_.rbegin(); it != expected_.rend(); ++it) {
        Refusal& e = **it;
        // A result_ of 0 accepts any code. Searching in reverse gives the refusal to the latest
        // live expectation: with an outer SetCtrlVal for any code and an inner one for
        // kInvalidControl, the inner one counts it.
        if (e.call_ == refused.call && (e.result_ == 0 || e.result_ == refused.result)) {
            ++e.seen_;
            return;
        }
    }
    ADD_FAILURE() << "refused call " << refused.Text();
}

// True inside a callback or a Then() step; actions there only queue input, because the program's
// own loop dispatches it.
bool Driver::Nested() const {
    return CallbackDepth() > 0 || waitingDepth_ > 0;
}

// WaitForInput has already added the failure before throwing, so swallowing the exception lets the
// test go on to its remaining checks.
void Driver::RunSafely() {
    try {
        ProcessPendingEvents();
    } catch (const ScriptExhausted&) {
        // The failure is recorded; the waiting loop was abandoned.
    }
}

void Driver::Act(InputEvent e) {
    PostInput(std::move(e));
    RunPending();
}

void Driver::Post(InputEvent e) {
    Act(std::move(e));
}

// The toolbar module posts the click itself; only dispatch is needed here.
void Driver::ClickToolbar(int toolbar, int index) {
    Toolbar_PostClick(toolbar, index);
    RunPending();
}

// A control without a graph fails the test, and nullptr is still returned, since c->graph is empty
// then.
const GraphModel* Driver::Graph(int panel, int control) const {
    const Control* c = Ctl(panel, control);
    if (c && !c->graph)
        ADD_FAILURE() << "control " << control << " is no graph";
    return c ? c->graph.get() : nullptr;
}

std::vector<Plot> Driver::Plots(int panel, int control) const {
    const GraphModel* g = Graph(panel, control);
    return g ? g->Plots() : std::vector<Plot>{};
}
void Driver::RunPending() {
    if (!Nested())
        RunSafely();
}

// Two dispatches: the press is fully handled before the release is posted.
void Driver::Click(int panel, int control) {
    Press(panel, control);
    Release(panel, control);
}

void Driver::Press(int panel, int control) {
    Act(UserInput(InputEvent::Kind::kPress, panel, control));
}

void Driver::Release(int panel, int control) {
    Act(UserInput(InputEvent::Kind::kRelease, panel, control));
}

void Driver::EnterNumber(int panel, int control, double value) {
    InputEvent e = UserInput(InputEvent::Kind::kEnterValue, panel, control);
    e.number = value;
    Act(e);
}

void Driver::EnterText(int panel, int control, const std::string& text) {
    InputEvent e = UserInput(InputEvent::Kind::kEnterValue, panel, control);
    e.text = text;
    Act(e);
}

void Driver::SelectIndex(int panel, int control, int index) {
    InputEvent e = UserInput(InputEvent::Kind::kSelectIndex, panel, control);
    e.index = index;
    Act(e);
}

void Driver::SelectLabel(int panel, int control, const std::string& label) {
    // The first item with a matching label wins when labels repeat, and its position becomes the
    // index. With no match, or no control, nothing is posted.
    const Control* c = Ctl(panel, control);
    if (!c)
        return;
    for (std::size_t i = 0; i < c->items.size(); ++i)
        if (c->items[i].label == label) {
            SelectIndex(panel, control, static_cast<int>(i));
            return;
        }
    ADD_FAILURE() << "ring has no item \"" << label << "\"";
}

void Driver::Turn(int panel, int control, const std::vector<double>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        InputEvent e = UserInput(InputEvent::Kind::kEnterValue, panel, control);
        e.number = steps[i];
        // Only the last step commits: steps {1, 2, 3} post commit false, false, true. An empty
        // list posts nothing.
        e.commit = i + 1 == steps.size();
        Act(e);
    }
}

void Driver::ChooseMenu(int panel, int item) {
    InputEvent e = UserInput(InputEvent::Kind::kMenu, panel);
    // The menu bar is looked up when the item is chosen, so a bar swapped by an earlier callback
    // is used.
    e.menuBar = GetPanelMenuBar(panel);
    e.item = item;
    Act(e);
}

void Driver::PressKey(int panel, int keyCode) {
    InputEvent e = UserInput(InputEvent::Kind::kKey, panel);
    e.key = keyCode;
    Act(e);
}

void Driver::Focus(int panel, int control) {
    Act(UserInput(InputEvent::Kind::kFocus, panel, control));
}

void Driver::ClosePanel(int panel) {
    Act(UserInput(InputEvent::Kind::kClose, panel));
}

void Driver::ResizePanel(int panel, int width, int height) {
    InputEvent e = UserInput(InputEvent::Kind::kResize, panel);
    e.width = width;
    e.height = height;
    Act(e);
}

void Driver::DragGraphCursor(int panel, int control,
                             const std::vector<std::pair<double, double>>& points) {
    if (points.empty())
        return;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // With points {(1,2), (3,4)}: press at (1,2), move to (3,4), release at (3,4). A single
        // point gives a press and a release at the same place.
        InputEvent e = UserInput(
            i == 0 ? InputEvent::Kind::kGraphPress : InputEvent::Kind::kGraphMove, panel, control);
        e.x = points[i].first;
        e.y = points[i].second;
        Act(e);
    }
    InputEvent e = UserInput(InputEvent::Kind::kGraphRelease, panel, control);
    e.x = points.back().first;
    e.y = points.back().second;
    Act(e);
}

void Driver::Advance(double seconds) {
    // Rounded to whole microseconds: now 1,000,000 plus 0.25 s gives 1,250,000.
    std::int64_t target = clock_.NowUs() + std::llround(seconds * 1e6);
    // Taking the maximum keeps an earlier, later-reaching request from being shortened by a later,
    // shorter one.
    if (waitingDepth_ > 0) {
        // Inside a Then() step: the waiting loop moves the clock from one due timer to
        // the next before it takes the next step.
        advanceTargetUs_ = std::max(advanceTargetUs_, target);
        return;
    }
    if (CallbackDepth() > 0) {
        clock_.SetUs(target);  // time passes while a callback blocks; nothing runs
        return;
    }
    // Timers due at 100 ms and 200 ms with a target of 250 ms: the clock is set to 100 ms and
    // dispatched, then 200 ms and dispatched, then 250 ms and dispatched once more.
    for (;;) {
        std::int64_t due = NextTimerDueUs();
        if (due < 0 || due > target) {
            clock_.SetUs(target);
            RunPending();
            return;
        }
        // A timer already overdue fires without moving the clock backwards.
        if (due > clock_.NowUs())
            clock_.SetUs(due);
        RunPending();
    }
}

// ---- mouse --------------------------------------------------------------------------

void Driver::MoveMouse(int panel, int x, int y) {
    // Stored relative to the screen: a panel origin of top 50, left 100 with x 10, y 20 gives 110,
    // 70.
    int top = 0, left = 0;
    PanelOrigin(panel, &top, &left);
    mouseX_ = left + x;
    mouseY_ = top + y;
}

void Driver::SetLeftButton(bool down) {
    mouseLeft_ = down;
}

// Appended, so several calls queue their states in order.
void Driver::ScriptMouseButton(const std::vector<bool>& states) {
    mouseScript_.insert(mouseScript_.end(), states.begin(), states.end());
}

// Scripted states are used up first, one per poll, in order. The alternation flag is left alone
// while they last, so it resumes where it stopped.
MouseState Driver::GetMouseState(int panel, int control) {
    ++mousePolls_;
    if (!mouseScript_.empty()) {
        mouseLeft_ = mouseScript_.front();
        mouseScript_.pop_front();
    } else {
        // Starting from false, the first unscripted poll reports released and the second pressed.
        alternate_ = !alternate_;
        mouseLeft_ = !alternate_;  // released, pressed, released, ...
    }
    return HeadlessBackend::GetMouseState(panel, control);
}

// The base class draws first, so the hook sees the updated state.
void Driver::ProcessDrawEvents() {
    HeadlessBackend::ProcessDrawEvents();
    if (onDraw_)
        onDraw_();
}

// ---- seeing -------------------------------------------------------------------------

const Control* Driver::Ctl(int panel, int control) const {
    // Every control query goes through here, so a missing control adds one failure per query and
    // the caller falls back to a default.
    const Control* c = FindControl(panel, control);
    if (!c)
        ADD_FAILURE() << "no control " << control << " on panel " << panel;
    return c;
}

double Driver::Number(int panel, int control) const {
    const Control* c = Ctl(panel, control);
    return c ? c->value.number : 0.0;
}
// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int Driver::Int(int panel, int control) const {
    return static_cast<int>(std::llround(Number(panel, control)));
}
std::string Driver::Text(int panel, int control) const {
    const Control* c = Ctl(panel, control);
    return c ? c->value.text : std::string();
}
std::string Driver::Label(int panel, int control) const {
    const Control* c = Ctl(panel, control);
    return c ? c->label : std::string();
}
int Driver::Index(int panel, int control) const {
    const Control* c = Ctl(panel, control);
    return c ? c->index : -1;
}
// A negative index means no current item, so the label is empty.
std::string Driver::ItemLabel(int panel, int control) const {
    const Control* c = Ctl(panel, control);
    if (!c || c->index < 0)
        return {};
    return c->items[c->index].label;
}
bool Driver::Dimmed(int panel, int control) const {
    const Control* c = Ctl(panel, control);
    return c && c->dimmed;
}
// Unlike control queries, a missing panel adds no failure and just reads as hidden, or as an empty
// title.
bool Driver::PanelVisible(int panel) const {
    const Panel* p = FindPanel(panel);
    return p && p->visible;
}
std::string Driver::Title(int panel) const {
    const Panel* p = FindPanel(panel);
    return p ? p->title : std::string();
}

// Fails when the panel, its menu bar, or the item in that bar is missing.
static const MenuEntry* MenuItem(int panel, int item) {
    const Panel* p = FindPanel(panel);
    const MenuBar* b = p ? FindMenuBar(p->menuBar) : nullptr;
    if (!b || !b->entries.count(item)) {
        ADD_FAILURE() << "panel " << panel << " has no menu item " << item;
        return nullptr;
    }
    return &b->entries.at(item);
}
bool Driver::Checked(int panel, int item) const {
    const MenuEntry* e = MenuItem(panel, item);
    return e && e->checked;
}
bool Driver::MenuDimmed(int panel, int item) const {
    const MenuEntry* e = MenuItem(panel, item);
    return e && e->dimmed;
}
std::string Driver::MenuLabel(int panel, int item) const {
    const MenuEntry* e = MenuItem(panel, item);
    return e ? e->label : std::string();
}
// The back of the stack is the innermost pop-up.
int Driver::ActivePopup() const {
    const auto& s = PopupStack();
    return s.empty() ? 0 : s.back();
}

// ---- script -------------------------------------------------------------------------

void Driver::ExpectMessage(TextMatcher title, TextMatcher text) {
    // Fields in Step order: kind, title, text, answer, path, fn; answer is unused for messages.
    script_.push_back({Step::kMessage, std::move(title), std::move(text), 0, {}, {}});
}
void Driver::AnswerGeneric(TextMatcher title, int button) {
    script_.push_back({Step::kGeneric, std::move(title), ::testing::_, button, {}, {}});
}
void Driver::AnswerGenericKey(TextMatcher title, int keyCode) {
    // The key code is stored as the answer and turned into a button by GenericMessagePopup.
    script_.push_back({Step::kGenericKey, std::move(title), ::testing::_, keyCode, {}, {}});
}
void Driver::AnswerFileSelect(std::string path, int result) {
    script_.push_back({Step::kFile, ::testing::_, ::testing::_, result, std::move(path), {}});
}
void Driver::AnswerFileSelect(TextMatcher title, std::string path, int result) {
    script_.push_back({Step::kFile, std::move(title), ::testing::_, result, std::move(path), {}});
}
void Driver::AnswerPopupMenu(int item) {
    script_.push_back({Step::kMenu, ::testing::_, ::testing::_, item, {}, {}});
}
void Driver::Then(std::function<void()> fn) {
    script_.push_back({Step::kThen, ::testing::_, ::testing::_, 0, {}, std::move(fn)});
}

// kGenericKey steps also serve generic pop-ups. A kind mismatch leaves the step queued, so the
// destructor reports it too. A matcher mismatch drops it, so later steps stay aligned. The
// returned pointer is valid until the caller pops the front.
Driver::Step* Driver::Front(Step::Kind kind, const std::string& title, const std::string& text) {
    bool kindOk =
        !script_.empty() && (script_.front().kind == kind ||
                             (kind == Step::kGeneric && script_.front().kind == Step::kGenericKey));
    if (!kindOk) {
        ADD_FAILURE() << "unexpected " << kStepNames[kind] << " \"" << title << "\": \"" << text
                      << "\""
                      << (script_.empty() ? std::string(" (nothing scripted)")
                                          : std::string(" (next scripted: ") +
                                                kStepNames[script_.front().kind] + ")");
        return nullptr;
    }
    Step& s = script_.front();
    if (!s.title.Matches(title) || !s.text.Matches(text)) {
        ADD_FAILURE() << kStepNames[kind] << " \"" << title << "\": \"" << text
                      << "\" does not match the scripted one";
        script_.pop_front();
        return nullptr;
    }
    return &s;
}

void Driver::MessagePopup(const std::string& title, const std::string& text) {
    shown_.push_back({"message", title, text, {}, {}});
    if (Front(Step::kMessage, title, text))
        script_.pop_front();
}

// Every pop-up is recorded in shown_, whether or not it was scripted.
int Driver::GenericMessagePopup(const GenericPopupSpec& spec) {
    shown_.push_back({"generic", spec.title, spec.text, spec, {}});
    Step* s = Front(Step::kGeneric, spec.title, spec.text);
    if (!s)
        return spec.escapeButton != kNoButton ? spec.escapeButton : 1;
    int answer = s->answer;
    // Escape maps to escapeButton and Enter to enterButton; any other key, or a spec without that
    // button, fails the test and falls back to 1.
    if (s->kind == Step::kGenericKey) {
        int b = s->answer == key::kEscape  ? spec.escapeButton
                : s->answer == key::kEnter ? spec.enterButton
                                           : kNoButton;
        // A key that answers nothing leaves the pop-up open: the test scripted a wrong key.
        if (b == kNoButton)
            ADD_FAILURE() << "key does not answer \"" << spec.title << "\"";
        answer = b == kNoButton ? 1 : b;
    }
    script_.pop_front();
    // Buttons are numbered from 1: with three buttons, an answer of 4 fails the test and becomes
    // 1.
    if (answer < 1 || answer > static_cast<int>(spec.buttons.size())) {
        ADD_FAILURE() << "\"" << spec.title << "\" has no button " << answer;
        answer = 1;
    }
    return answer;
}

FileSelectAnswer Driver::FileSelectPopup(const FileSelectSpec& spec) {
    Shown shown{"file", spec.title, {}, {}, spec};
    shown_.push_back(shown);
    // The text is always empty, which the wildcard text matcher of file steps accepts.
    Step* s = Front(Step::kFile, spec.title, "");
    if (!s)
        return {0, {}};
    // Copied before the pop, since s points into the front of the deque.
    FileSelectAnswer a{s->answer, s->path};
    script_.pop_front();
    return a;
}

int Driver::RunPopupMenu(int menuBar, int menu, int panel, int top, int left) {
    (void)menuBar;
    (void)panel;
    Shown shown{"menu", {}, {}, {}, {}};
    // The menu is described as "<menu> at <top>,<left>", e.g. "5 at 100,200", for messages and
    // PopupsShown().
    shown.text = std::to_string(menu) + " at " + std::to_string(top) + "," + std::to_string(left);
    shown_.push_back(shown);
    Step* s = Front(Step::kMenu, "", shown.text);
    if (!s)
        return 0;
    int item = s->answer;
    script_.pop_front();
    return item;
}

// Checked in order: queued input, then a pending Advance target, then a zero-timeout poll, then a
// Then() step, then the exhausted case.
Backend::Wait Driver::WaitForInput(int timeoutMs) {
    if (PendingInputCount())
        return Wait::kDone;
    // Each wait moves the clock to the next timer due within the target, never backwards. Once
    // none is left, the clock jumps to the target and the target is cleared.
    if (advanceTargetUs_ >= 0) {
        std::int64_t due = NextTimerDueUs();
        if (due >= 0 && due <= advanceTargetUs_) {
            clock_.SetUs(std::max(clock_.NowUs(), due));
        } else {
            clock_.SetUs(std::max(clock_.NowUs(), advanceTargetUs_));
            advanceTargetUs_ = -1;
        }
        return Wait::kDone;
    }
    // A zero timeout is a poll, so it never consumes a Then() step.
    if (timeoutMs == 0)
        return Wait::kDone;
    if (!script_.empty() && script_.front().kind == Step::kThen) {
        // Moved out and popped before running, so Then() steps queued inside fn land behind the
        // remaining ones.
        auto fn = std::move(script_.front().fn);
        script_.pop_front();
        // The guard decrements the depth even if fn throws, so Nested() is correct afterwards.
        ++waitingDepth_;
        struct Down {
            int& d;
            ~Down() { --d; }
        } down{waitingDepth_};
        fn();
        return Wait::kDone;
    }
    // A nested wait with nothing left to run would never return, so throwing ends it; RunSafely
    // catches the exception.
    if (CallbackDepth() > 0 || UserEventDepth() > 0) {
        ADD_FAILURE() << "the program waits for input (a callback or GetUserEvent), but nothing "
                         "more is scripted (add a Then() step)";
        throw ScriptExhausted{};
    }
    return Wait::kExhausted;
}

}  // namespace ui::testing
