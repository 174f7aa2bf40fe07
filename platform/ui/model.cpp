// Panels, controls, values and attributes. Nothing here runs an application callback
// except the discard events of DiscardCtrl / DiscardPanel.
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/ui/internal.h"

namespace ui {
namespace detail {

State& S() {
    static State state;
    return state;
}

Panel* P(int panel) {
    auto& s = S();
    auto it = s.panels.find(panel);
    return it == s.panels.end() ? nullptr : it->second.get();
}

Backend& B() {
    return CurrentBackend();
}

void Notify(Change::Kind kind, int panel, int control, int menuBar) {
    Change c;
    c.kind = kind;
    c.panel = panel;
    c.control = control;
    c.menuBar = menuBar;
    B().Notify(c);
}

std::int64_t NowUs() {
    return CurrentClock().NowUs();
}

bool IsGraphKind(ControlKind kind) {
    return kind == ControlKind::kGraph || kind == ControlKind::kStripChart;
}

bool TakesFocus(const Control& c) {
    if (!c.visible || c.dimmed)
        return false;
    switch (c.kind) {
        case ControlKind::kTextMessage:
        case ControlKind::kPicture:
        case ControlKind::kTimer:
        case ControlKind::kLed:
        case ControlKind::kMeter:
        case ControlKind::kStripChart:
            return false;
        case ControlKind::kGraph:
            return true;
        default:
            return c.mode != CtrlMode::kIndicator;
    }
}

std::string NormaliseLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

int Utf8Length(const std::string& text) {
    int n = 0;
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string Utf8Prefix(const std::string& text, int characters) {
    int n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (n == characters)
                return text.substr(0, i);
            ++n;
        }
    }
    return text;
}

double CoerceNumber(const Control& c, double v) {
    if (std::isnan(v))
        v = c.hasRange ? c.minValue : 0.0;
    if (c.hasRange)
        v = std::clamp(v, std::min(c.minValue, c.maxValue), c.maxValue);
    if (c.value.type == ValueType::kInt) {
        v = std::round(v);
        v = std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                       static_cast<double>(std::numeric_limits<int>::max()));
    } else if (c.value.type == ValueType::kChar) {
        v = std::clamp(std::round(v), 0.0, 255.0);
    }
    return v;
}

void AutoSize(Control& c) {
    if (!c.autoSize)
        return;
    int w = 0, h = 0;
    B().MeasureText(c.value.text, &w, &h);
    c.width = w;
    c.height = h;
}

void StartTimer(Control& c) {
    if (c.kind != ControlKind::kTimer)
        return;
    c.lastTickUs = NowUs();
    c.nextDueUs = c.lastTickUs + static_cast<std::int64_t>(std::llround(c.interval * 1e6));
}

bool IsInside(int panel, int ancestor) {
    for (Panel* p = P(panel); p; p = P(p->parent))
        if (p->handle == ancestor)
            return true;
    return false;
}

bool InputAllowed(int panel) {
    auto& s = S();
    if (s.popups.empty())
        return true;
    return IsInside(panel, s.popups.back());
}

int CallControl(int panel, int control, int event, std::intptr_t data1, std::intptr_t data2) {
    Control* c = FindControl(panel, control);
    if (!c || !c->callback)
        return 0;
    CtrlCallback cb = c->callback;
    void* data = c->callbackData;
    InCallback running;
    return cb(panel, control, event, data, data1, data2);
}

int CallPanel(int panel, int event, std::intptr_t data1, std::intptr_t data2) {
    Panel* p = P(panel);
    if (!p || !p->callback)
        return 0;
    CtrlCallback cb = p->callback;
    void* data = p->callbackData;
    InCallback running;
    return cb(panel, 0, event, data, data1, data2);
}

void CallMenu(int menuBar, int item, int panel) {
    const MenuBar* bar = FindMenuBar(menuBar);
    if (!bar)
        return;
    auto it = bar->entries.find(item);
    if (it == bar->entries.end() || !it->second.callback)
        return;
    MenuCallback cb = it->second.callback;
    void* data = it->second.callbackData;
    InCallback running;
    cb(menuBar, item, data, panel);
}

}  // namespace detail

using namespace detail;

// ---- Read access --------------------------------------------------------------------

const Panel* FindPanel(int panel) {
    return P(panel);
}

Control* FindControl(int panel, int control) {
    Panel* p = P(panel);
    if (!p)
        return nullptr;
    auto it = p->controls.find(control);
    return it == p->controls.end() ? nullptr : it->second.get();
}

const MenuBar* FindMenuBar(int menuBar) {
    auto& s = S();
    auto it = s.bars.find(menuBar);
    return it == s.bars.end() ? nullptr : it->second.get();
}

std::vector<int> PanelHandles() {
    return S().panelOrder;
}
const std::vector<int>& PopupStack() {
    return S().popups;
}
int CurrentMouseCursor() {
    return S().cursorStyle;
}
int CallbackDepth() {
    return S().callbackDepth;
}
int UserEventDepth() {
    return S().userEventDepth;
}

void PanelOrigin(int panel, int* top, int* left) {
    *top = 0;
    *left = 0;
    for (Panel* p = P(panel); p; p = P(p->parent)) {
        *top += p->top;
        *left += p->left;
    }
}

void MarkControlChanged(int panel, int control) {
    Notify(Change::Kind::kControlChanged, panel, control);
}

std::int64_t NextTimerDueUs() {
    std::int64_t best = -1;
    for (auto& [h, p] : S().panels)
        for (auto& [id, c] : p->controls)
            if (c->kind == ControlKind::kTimer && c->enabled && !c->tickRunning &&
                (best < 0 || c->nextDueUs < best))
                best = c->nextDueUs;
    return best;
}

// ---- Run-time -----------------------------------------------------------------------

void SetBackendFactory(BackendFactory factory) {
    ApiCall call("SetBackendFactory");
    S().factory = factory;
}

int InitUserInterface(int argc, char** argv) {
    util::ClaimInterfaceThread();
    ApiCall call("InitUserInterface", argc, argv);
    auto& s = S();
    if (s.factory) {
        Backend* b = s.factory(argc, argv);
        if (!b)
            return call(err::kFailed);
        SetBackend(b);
    }
    return call(0);
}

void ResetUserInterface() {
    ApiCall call("ResetUserInterface");
    auto& s = S();
    s.queue.clear();
    s.popups.clear();
    // Discard events run, so that controls free what they keep (the scroll bar's record).
    for (int h : std::vector<int>(s.panelOrder))
        if (Panel* p = P(h); p && p->parent == 0)
            (void)DiscardPanel(h);
    for (int h : std::vector<int>(s.panelOrder))
        if (Panel* p = P(h))
            Notify(Change::Kind::kPanelDiscarded, p->handle);
    for (auto& [h, b] : s.bars)
        Notify(Change::Kind::kMenuBarDiscarded, 0, 0, h);
    s.panels.clear();
    s.panelOrder.clear();
    s.bars.clear();
    s.queue.clear();
    s.popups.clear();
    s.quit = false;
    s.quitCode = 0;
    s.commitSeen = false;
    s.press = {};
    s.cursorStyle = cursor::kNormal;
    s.lastError.clear();
    s.resourceDir.clear();
}

const std::string& LastErrorMessage() {
    return S().lastError;
}
void SetResourceDirectory(const std::string& directory) {
    ApiCall call("SetResourceDirectory");
    S().resourceDir = directory;
}

void RegisterCallback(const std::string& name, CtrlCallback callback) {
    ApiCall call("RegisterCallback");
    S().callbacks[name] = callback;
}
void RegisterMenuCallback(const std::string& name, MenuCallback callback) {
    ApiCall call("RegisterMenuCallback");
    S().menuCallbacks[name] = callback;
}
CtrlCallback FindCallback(const std::string& name) {
    auto& m = S().callbacks;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}
MenuCallback FindMenuCallback(const std::string& name) {
    auto& m = S().menuCallbacks;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}
void ClearCallbackRegistry() {
    ApiCall call("ClearCallbackRegistry");
    S().callbacks.clear();
    S().menuCallbacks.clear();
}

// ---- Panels -------------------------------------------------------------------------

namespace detail {
int CreatePanel(int parent, const std::string& title, int top, int left, int height, int width) {
    auto& s = S();
    if (parent != 0 && !P(parent))
        return err::kInvalidPanel;
    auto p = std::make_unique<Panel>();
    p->handle = s.nextPanel++;
    p->parent = parent;
    p->title = title;
    p->autoCenterTop = top == kAutoCenter;
    p->autoCenterLeft = left == kAutoCenter;
    p->top = p->autoCenterTop ? 0 : top;
    p->left = p->autoCenterLeft ? 0 : left;
    p->height = std::max(0, height);
    p->width = std::max(0, width);
    int h = p->handle;
    s.panels[h] = std::move(p);
    s.panelOrder.push_back(h);
    if (parent)
        P(parent)->children.push_back(h);
    Notify(Change::Kind::kPanelCreated, h);
    return h;
}

int CreateControl(int panel, ControlKind kind, const ControlData* data) {
    Panel* p = P(panel);
    if (!p)
        return err::kInvalidPanel;
    auto c = std::make_unique<Control>();
    if (data)
        static_cast<ControlData&>(*c) = *data;
    c->panel = panel;
    c->kind = kind;
    c->id = p->nextControlId++;
    if (!data) {
        c->value.type = DefaultValueType(kind);
        c->width = kind == ControlKind::kGraph ? 300 : 100;
        c->height = kind == ControlKind::kGraph ? 200 : 25;
    }
    if (c->width <= 0)
        c->width = 1;
    if (c->height <= 0)
        c->height = 1;
    int id = c->id;
    Control* raw = c.get();
    p->controls[id] = std::move(c);
    if (IsGraphKind(kind))
        raw->graph = NewGraphModel(*raw);
    if (kind == ControlKind::kTimer && raw->enabled)
        StartTimer(*raw);
    Notify(Change::Kind::kControlCreated, panel, id);
    return id;
}
}  // namespace detail

int NewPanel(int parent, const std::string& title, int top, int left, int height, int width) {
    ApiCall call("NewPanel", parent, title, top, left, height, width);
    return call(CreatePanel(parent, title, top, left, height, width));
}

int DiscardMenuBar(int menuBar);

int DiscardPanel(int panel) {
    ApiCall call("DiscardPanel", panel);
    auto& s = S();
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    if (s.discardingPanels.count(panel))
        return call(0);
    s.discardingPanels.insert(panel);
    for (int child : std::vector<int>(p->children))
        (void)DiscardPanel(child);
    p = P(panel);
    if (p) {
        std::vector<int> ids;
        for (auto& [id, c] : p->controls)
            ids.push_back(id);
        for (int id : ids)
            (void)DiscardCtrl(panel, id);
        (void)CallPanel(panel, event::kDiscard);
    }
    p = P(panel);
    if (p) {
        if (p->menuBar)
            (void)DiscardMenuBar(p->menuBar);
        auto pos = std::find(s.popups.begin(), s.popups.end(), panel);
        if (pos != s.popups.end()) {
            s.popups.erase(pos);
            ++s.modalEpoch;
            Notify(Change::Kind::kPopupsChanged, panel);
        }
        if (Panel* parent = P(p->parent)) {
            auto& ch = parent->children;
            ch.erase(std::remove(ch.begin(), ch.end(), panel), ch.end());
        }
        Notify(Change::Kind::kPanelDiscarded, panel);
        s.panelOrder.erase(std::remove(s.panelOrder.begin(), s.panelOrder.end(), panel),
                           s.panelOrder.end());
        s.panels.erase(panel);
    }
    s.discardingPanels.erase(panel);
    return call(0);
}

static void ResolveCentre(Panel& p) {
    int pw = 1280, ph = 1024;  // a plausible screen for top-level panels without a window
    if (Panel* parent = P(p.parent)) {
        pw = parent->width;
        ph = parent->height;
    }
    if (p.autoCenterTop)
        p.top = std::max(0, (ph - p.height) / 2);
    if (p.autoCenterLeft)
        p.left = std::max(0, (pw - p.width) / 2);
}

int DisplayPanel(int panel) {
    ApiCall call("DisplayPanel", panel);
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    ResolveCentre(*p);
    p->visible = true;
    Notify(Change::Kind::kPanelChanged, panel);
    return call(0);
}

int HidePanel(int panel) {
    ApiCall call("HidePanel", panel);
    auto& s = S();
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    // A hidden pop-up must not go on blocking the other windows.
    auto pos = std::find(s.popups.begin(), s.popups.end(), panel);
    if (pos != s.popups.end()) {
        s.popups.erase(pos);
        ++s.modalEpoch;
        Notify(Change::Kind::kPopupsChanged, panel);
    }
    p->visible = false;
    Notify(Change::Kind::kPanelChanged, panel);
    return call(0);
}

int SetPanelPos(int panel, int top, int left) {
    ApiCall call("SetPanelPos", panel, top, left);
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    p->autoCenterTop = top == kAutoCenter;
    p->autoCenterLeft = left == kAutoCenter;
    if (!p->autoCenterTop)
        p->top = top;
    if (!p->autoCenterLeft)
        p->left = left;
    if (p->visible)
        ResolveCentre(*p);
    Notify(Change::Kind::kPanelChanged, panel);
    return call(0);
}

int SetPanelSize(int panel, int height, int width) {
    ApiCall call("SetPanelSize", panel, height, width);
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    p->height = std::max(0, height);
    p->width = std::max(0, width);
    Notify(Change::Kind::kPanelChanged, panel);
    return call(0);
}

static int SetPanelAttr(int panel, int attribute, const AttrValue& v) {
    Panel* p = P(panel);
    if (!p)
        return err::kInvalidPanel;
    const int* i = std::get_if<int>(&v);
    const double* d = std::get_if<double>(&v);
    const std::string* str = std::get_if<std::string>(&v);
    int iv = i ? *i : d ? static_cast<int>(std::lround(*d)) : 0;
    bool numeric = i || d;
    switch (attribute) {
        case attr::kTop:
        case attr::kLeft:
            if (!numeric)
                return err::kWrongType;
            return attribute == attr::kTop
                       ? SetPanelPos(panel, iv, p->autoCenterLeft ? kAutoCenter : p->left)
                       : SetPanelPos(panel, p->autoCenterTop ? kAutoCenter : p->top, iv);
        case attr::kWidth:
            if (!numeric)
                return err::kWrongType;
            return SetPanelSize(panel, p->height, iv);
        case attr::kHeight:
            if (!numeric)
                return err::kWrongType;
            return SetPanelSize(panel, iv, p->width);
        case attr::kVisible:
            if (!numeric)
                return err::kWrongType;
            return iv ? DisplayPanel(panel) : HidePanel(panel);
        case attr::kDimmed:
        case attr::kMovable:
        case attr::kSizable:
        case attr::kTitleBarVisible:
            if (!numeric)
                return err::kWrongType;
            (attribute == attr::kDimmed    ? p->dimmed
             : attribute == attr::kMovable ? p->movable
             : attribute == attr::kSizable ? p->sizable
                                           : p->titleBarVisible) = iv != 0;
            break;
        case attr::kTitle:
            if (!str)
                return err::kWrongType;
            p->title = *str;
            break;
        case attr::kActiveControl: {
            if (!numeric)
                return err::kWrongType;
            if (iv != 0 && !FindControl(panel, iv))
                return err::kInvalidControl;
            p->focus = iv;
            break;
        }
        case attr::kPanel599:
        case attr::kPanel600:
        case attr::kPanel601:
        case attr::kPanel618:
            p->extra[attribute] = v;
            break;
        default:
            return err::kInvalidAttribute;
    }
    Notify(Change::Kind::kPanelChanged, panel);
    return 0;
}

// Geometry, visibility and dimming read the same on panels and controls.
template <class T>
static bool GetCommonAttr(const T& o, int attribute, AttrValue* v) {
    switch (attribute) {
        case attr::kTop:
            *v = o.top;
            return true;
        case attr::kLeft:
            *v = o.left;
            return true;
        case attr::kWidth:
            *v = o.width;
            return true;
        case attr::kHeight:
            *v = o.height;
            return true;
        case attr::kVisible:
            *v = o.visible ? 1 : 0;
            return true;
        case attr::kDimmed:
            *v = o.dimmed ? 1 : 0;
            return true;
        default:
            return false;
    }
}

static int GetPanelAttr(int panel, int attribute, AttrValue* v) {
    Panel* p = P(panel);
    if (!p)
        return err::kInvalidPanel;
    if (GetCommonAttr(*p, attribute, v))
        return 0;
    switch (attribute) {
        case attr::kMovable:
            *v = p->movable ? 1 : 0;
            break;
        case attr::kSizable:
            *v = p->sizable ? 1 : 0;
            break;
        case attr::kTitleBarVisible:
            *v = p->titleBarVisible ? 1 : 0;
            break;
        case attr::kTitle:
            *v = p->title;
            break;
        case attr::kPanelMenuBar:
            *v = p->menuBar;
            break;
        case attr::kActiveControl:
            *v = p->focus;
            break;
        case attr::kResourceId:
            *v = p->resourceId;
            break;
        case attr::kParentPanel:
            *v = p->parent;
            break;
        case attr::kConstantName:
            *v = p->name;
            break;
        case attr::kPanel599:
        case attr::kPanel600:
        case attr::kPanel601:
        case attr::kPanel618: {
            auto it = p->extra.find(attribute);
            *v = it == p->extra.end() ? AttrValue(0) : it->second;
            break;
        }
        default:
            return err::kInvalidAttribute;
    }
    return 0;
}

template <class T>
static int ToInt(const AttrValue& v, T* out) {
    if (auto i = std::get_if<int>(&v)) {
        *out = static_cast<T>(*i);
        return 0;
    }
    if (auto d = std::get_if<double>(&v)) {
        *out = static_cast<T>(std::is_integral_v<T> ? std::llround(*d) : *d);
        return 0;
    }
    return err::kWrongType;
}

static int ToString(const AttrValue& v, std::string* out) {
    if (auto s = std::get_if<std::string>(&v)) {
        *out = *s;
        return 0;
    }
    return err::kWrongType;
}

int SetPanelAttribute(int panel, int attribute, int value) {
    ApiCall call("SetPanelAttribute", panel, attribute, value);
    return call(SetPanelAttr(panel, attribute, value));
}
int SetPanelAttribute(int panel, int attribute, double value) {
    ApiCall call("SetPanelAttribute", panel, attribute, value);
    return call(SetPanelAttr(panel, attribute, value));
}
int SetPanelAttribute(int panel, int attribute, const std::string& value) {
    ApiCall call("SetPanelAttribute", panel, attribute, value);
    return call(SetPanelAttr(panel, attribute, value));
}
int SetPanelAttribute(int panel, int attribute, const char* value) {
    ApiCall call("SetPanelAttribute", panel, attribute, value);
    return call(SetPanelAttr(panel, attribute, std::string(value ? value : "")));
}
int SetPanelAttribute(int panel, int attribute, CtrlCallback value) {
    ApiCall call("SetPanelAttribute", panel, attribute, value);
    Panel* p = P(panel);
    return call(p ? SetPointerAttribute(&p->callback, attribute, attr::kCallbackFunction, value)
                  : err::kInvalidPanel);
}
int SetPanelAttribute(int panel, int attribute, void* value) {
    ApiCall call("SetPanelAttribute", panel, attribute, value);
    Panel* p = P(panel);
    return call(p ? SetPointerAttribute(&p->callbackData, attribute, attr::kCallbackData, value)
                  : err::kInvalidPanel);
}
int GetPanelAttribute(int panel, int attribute, int* value) {
    ApiCall call("GetPanelAttribute", panel, attribute, value);
    AttrValue v;
    int r = GetPanelAttr(panel, attribute, &v);
    return call(r ? r : ToInt(v, value));
}
int GetPanelAttribute(int panel, int attribute, double* value) {
    ApiCall call("GetPanelAttribute", panel, attribute, value);
    AttrValue v;
    int r = GetPanelAttr(panel, attribute, &v);
    return call(r ? r : ToInt(v, value));
}
int GetPanelAttribute(int panel, int attribute, std::string* value) {
    ApiCall call("GetPanelAttribute", panel, attribute, value);
    AttrValue v;
    int r = GetPanelAttr(panel, attribute, &v);
    return call(r ? r : ToString(v, value));
}
int GetPanelAttribute(int panel, int attribute, CtrlCallback* value) {
    ApiCall call("GetPanelAttribute", panel, attribute, value);
    Panel* p = P(panel);
    return call(p ? GetPointerAttribute(p->callback, attribute, attr::kCallbackFunction, value)
                  : err::kInvalidPanel);
}
int GetPanelAttribute(int panel, int attribute, void** value) {
    ApiCall call("GetPanelAttribute", panel, attribute, value);
    Panel* p = P(panel);
    return call(p ? GetPointerAttribute(p->callbackData, attribute, attr::kCallbackData, value)
                  : err::kInvalidPanel);
}

int GetPanelMenuBar(int panel) {
    ApiCall call("GetPanelMenuBar", panel);
    Panel* p = P(panel);
    return call(p ? p->menuBar : err::kInvalidPanel);
}

int SetPanelMenuBar(int panel, int menuBar) {
    ApiCall call("SetPanelMenuBar", panel, menuBar);
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    auto& s = S();
    if (menuBar != 0 && !s.bars.count(menuBar))
        return call(err::kInvalidMenu);
    if (p->menuBar && s.bars.count(p->menuBar))
        s.bars[p->menuBar]->panel = 0;
    p->menuBar = menuBar;
    if (menuBar)
        s.bars[menuBar]->panel = panel;
    Notify(Change::Kind::kPanelChanged, panel);
    return call(0);
}

int InstallPanelCallback(int panel, CtrlCallback callback, void* callbackData) {
    ApiCall call("InstallPanelCallback", panel, callback, callbackData);
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    p->callback = callback;
    p->callbackData = callbackData;
    return call(0);
}

int InstallPopup(int panel) {
    ApiCall call("InstallPopup", panel);
    auto& s = S();
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    s.popups.erase(std::remove(s.popups.begin(), s.popups.end(), panel), s.popups.end());
    s.popups.push_back(panel);
    ++s.modalEpoch;
    (void)DisplayPanel(panel);
    Notify(Change::Kind::kPopupsChanged, panel);
    return call(0);
}

int RemovePopup(int all) {
    ApiCall call("RemovePopup", all);
    auto& s = S();
    if (s.popups.empty())
        return call(err::kNoPopup);
    do {
        int panel = s.popups.back();
        s.popups.pop_back();
        (void)HidePanel(panel);
        Notify(Change::Kind::kPopupsChanged, panel);
    } while (all && !s.popups.empty());
    ++s.modalEpoch;
    return call(0);
}

// ---- Controls -----------------------------------------------------------------------

int NewCtrl(int panel, ControlKind kind, const std::string& label, int top, int left) {
    ApiCall call("NewCtrl", panel, kind, label, top, left);
    Panel* p = P(panel);
    if (!p)
        return call(err::kInvalidPanel);
    ControlData d;
    d.kind = kind;
    d.label = label;
    d.labelPos = DefaultLabelPos(kind);
    d.top = top;
    d.left = left;
    d.value.type = DefaultValueType(kind);
    d.width = IsGraphKind(kind) ? 300 : 100;
    d.height = IsGraphKind(kind) ? 200 : 25;
    if (kind == ControlKind::kTextMessage) {
        d.value.text = label;
        d.autoSize = true;
    }
    if (kind == ControlKind::kTextMessage || kind == ControlKind::kLed ||
        kind == ControlKind::kPicture || kind == ControlKind::kMeter)
        d.mode = CtrlMode::kIndicator;
    if (kind == ControlKind::kNumeric || kind == ControlKind::kKnob ||
        kind == ControlKind::kSlide || kind == ControlKind::kMeter) {
        d.hasRange = true;
        d.minValue = kind == ControlKind::kNumeric ? -1e300 : 0.0;
        d.maxValue = kind == ControlKind::kNumeric ? 1e300 : 10.0;
        d.precision = 2;
    }
    int id = CreateControl(panel, kind, &d);
    if (id > 0) {
        Control* c = FindControl(panel, id);
        AutoSize(*c);
        if (c->graph)
            GraphControlResized(*c);
    }
    return call(id);
}

int DiscardCtrl(int panel, int control) {
    ApiCall call("DiscardCtrl", panel, control);
    auto& s = S();
    Control* c = FindControl(panel, control);
    if (!c)
        return call(FindPanel(panel) ? err::kInvalidControl : err::kInvalidPanel);
    auto key = std::make_pair(panel, control);
    if (s.discarding.count(key))
        return call(0);
    s.discarding.insert(key);
    (void)CallControl(panel, control, event::kDiscard);
    s.discarding.erase(key);
    Panel* p = P(panel);
    if (!p || !p->controls.count(control))
        return call(0);
    Notify(Change::Kind::kControlDiscarded, panel, control);
    if (p->focus == control)
        p->focus = 0;
    if (s.press.panel == panel && s.press.control == control)
        s.press = {};
    p->controls.erase(control);
    return call(0);
}

int InstallCtrlCallback(int panel, int control, CtrlCallback callback, void* callbackData) {
    ApiCall call("InstallCtrlCallback", panel, control, callback, callbackData);
    Control* c = FindControl(panel, control);
    if (!c)
        return call(FindPanel(panel) ? err::kInvalidControl : err::kInvalidPanel);
    c->callback = callback;
    c->callbackData = callbackData;
    return call(0);
}

static bool IsList(const Control& c) {
    return c.kind == ControlKind::kRing || c.kind == ControlKind::kMenuRing ||
           c.kind == ControlKind::kPictureRing;
}

static int Lookup(int panel, int control, Control** out) {
    *out = FindControl(panel, control);
    if (!*out)
        return FindPanel(panel) ? err::kInvalidControl : err::kInvalidPanel;
    return 0;
}

// Sets a control's value from code. No callback.
static int SetValue(int panel, int control, const Value& v) {
    Control* c;
    if (int r = Lookup(panel, control, &c))
        return r;
    if (IsList(*c)) {
        for (std::size_t i = 0; i < c->items.size(); ++i) {
            const Value& iv = c->items[i].value;
            bool same = v.IsNumeric() ? iv.IsNumeric() && iv.number == v.number
                                      : iv.type == ValueType::kString && iv.text == v.text;
            if (same) {
                c->index = static_cast<int>(i);
                c->value = iv;
                MarkControlChanged(panel, control);
                return 0;
            }
        }
        return err::kNotInList;
    }
    switch (c->value.type) {
        case ValueType::kInt:
        case ValueType::kDouble:
        case ValueType::kChar:
            if (!v.IsNumeric())
                return err::kWrongType;
            c->value.number = CoerceNumber(*c, v.number);
            break;
        case ValueType::kString:
            if (v.type != ValueType::kString)
                return err::kWrongType;
            c->value.text = v.text;
            if (c->kind == ControlKind::kTextMessage) {
                c->label = v.text;
                AutoSize(*c);
            }
            break;
        case ValueType::kNone:
            return err::kWrongType;
    }
    MarkControlChanged(panel, control);
    return 0;
}

int SetCtrlVal(int panel, int control, int value) {
    ApiCall call("SetCtrlVal", panel, control, value);
    return call(SetValue(panel, control, Value::Int(value)));
}
int SetCtrlVal(int panel, int control, double value) {
    ApiCall call("SetCtrlVal", panel, control, value);
    return call(SetValue(panel, control, Value::Double(value)));
}
int SetCtrlVal(int panel, int control, char value) {
    ApiCall call("SetCtrlVal", panel, control, value);
    return call(SetValue(panel, control, Value::Char(value)));
}
int SetCtrlVal(int panel, int control, const std::string& value) {
    ApiCall call("SetCtrlVal", panel, control, value);
    return call(SetValue(panel, control, Value::String(value)));
}
int SetCtrlVal(int panel, int control, const char* value) {
    ApiCall call("SetCtrlVal", panel, control, value);
    return call(SetValue(panel, control, Value::String(value ? value : "")));
}

// A control's or list item's value as the caller's type: numbers as int (rounded),
// double or char (rounded, as its byte), text as text; anything else is the wrong type.
template <class T>
static int FromValue(const Value& v, T* out) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (v.type != ValueType::kString)
            return err::kWrongType;
        *out = v.text;
    } else {
        if (!v.IsNumeric())
            return err::kWrongType;
        if constexpr (std::is_same_v<T, double>)
            *out = v.number;
        else if constexpr (std::is_same_v<T, char>)
            *out = static_cast<char>(static_cast<unsigned char>(std::llround(v.number)));
        else
            *out = static_cast<T>(std::llround(v.number));
    }
    return 0;
}

static int GetValue(int panel, int control, const Value** out) {
    Control* c;
    if (int r = Lookup(panel, control, &c))
        return r;
    if (IsList(*c) && c->index < 0)
        return err::kIndex;
    *out = &c->value;
    return 0;
}

template <class T>
static int GetValueAs(int panel, int control, T* value) {
    const Value* v;
    int r = GetValue(panel, control, &v);
    return r ? r : FromValue(*v, value);
}

int GetCtrlVal(int panel, int control, int* value) {
    ApiCall call("GetCtrlVal", panel, control, value);
    return call(GetValueAs(panel, control, value));
}
int GetCtrlVal(int panel, int control, double* value) {
    ApiCall call("GetCtrlVal", panel, control, value);
    return call(GetValueAs(panel, control, value));
}
int GetCtrlVal(int panel, int control, char* value) {
    ApiCall call("GetCtrlVal", panel, control, value);
    return call(GetValueAs(panel, control, value));
}
int GetCtrlVal(int panel, int control, std::string* value) {
    ApiCall call("GetCtrlVal", panel, control, value);
    return call(GetValueAs(panel, control, value));
}

int DefaultCtrl(int panel, int control) {
    ApiCall call("DefaultCtrl", panel, control);
    Control* c;
    if (int r = Lookup(panel, control, &c))
        return call(r);
    if (c->defaultValue.type == ValueType::kNone)
        return call(0);
    return call(SetValue(panel, control, c->defaultValue));
}

static int SetCtrlAttr(int panel, int control, int attribute, const AttrValue& v) {
    Control* c;
    if (int r = Lookup(panel, control, &c))
        return r;
    int graphResult = 0;
    if (c->graph && GraphSetAttribute(*c, attribute, v, &graphResult)) {
        if (graphResult == 0)
            MarkControlChanged(panel, control);
        return graphResult;
    }
    const int* i = std::get_if<int>(&v);
    const double* d = std::get_if<double>(&v);
    const std::string* str = std::get_if<std::string>(&v);
    bool numeric = i || d;
    int iv = i ? *i : d ? static_cast<int>(std::lround(*d)) : 0;
    double dv = i ? *i : d ? *d : 0.0;
    auto needNumber = [&] { return numeric ? 0 : err::kWrongType; };
    switch (attribute) {
        case attr::kTop:
            if (!numeric)
                return err::kWrongType;
            c->top = iv;
            break;
        case attr::kLeft:
            if (!numeric)
                return err::kWrongType;
            c->left = iv;
            break;
        case attr::kWidth:
        case attr::kHeight:
            if (!numeric)
                return err::kWrongType;
            (attribute == attr::kWidth ? c->width : c->height) = std::max(1, iv);
            c->autoSize = false;
            if (c->graph)
                GraphControlResized(*c);
            break;
        case attr::kVisible:
            if (!numeric)
                return err::kWrongType;
            c->visible = iv != 0;
            break;
        case attr::kDimmed:
            if (!numeric)
                return err::kWrongType;
            c->dimmed = iv != 0;
            if (c->dimmed) {
                if (Panel* p = P(panel); p && p->focus == control)
                    p->focus = 0;
            }
            break;
        case attr::kLabelText:
            if (!str)
                return err::kWrongType;
            c->label = *str;
            if (c->kind == ControlKind::kTextMessage) {
                c->value.text = *str;
                AutoSize(*c);
            }
            break;
        case attr::kCtrlMode:
            if (int r = needNumber())
                return r;
            if (iv < 0 || iv > 2)
                return err::kWrongType;
            c->mode = static_cast<CtrlMode>(iv);
            break;
        case attr::kMinValue:
        case attr::kMaxValue:
            if (int r = needNumber())
                return r;
            (attribute == attr::kMinValue ? c->minValue : c->maxValue) = dv;
            c->hasRange = true;
            if (c->value.IsNumeric())
                c->value.number = CoerceNumber(*c, c->value.number);
            break;
        case attr::kIncrement:
            if (int r = needNumber())
                return r;
            c->increment = dv;
            break;
        case attr::kPrecision:
            if (int r = needNumber())
                return r;
            c->precision = std::clamp(iv, 0, 15);
            break;
        case attr::kOnColor:
            if (int r = needNumber())
                return r;
            c->onColor = iv;
            break;
        case attr::kOffColor:
            if (int r = needNumber())
                return r;
            c->offColor = iv;
            break;
        case attr::kTextBgColor:
            if (int r = needNumber())
                return r;
            c->textBgColor = iv;
            break;
        case attr::kMaxEntryLength:
            if (int r = needNumber())
                return r;
            c->maxLength = std::max(0, iv);
            break;
        case attr::kShortcutKey:
            if (int r = needNumber())
                return r;
            c->shortcut = iv;
            break;
        case attr::kOnText:
            if (!str)
                return err::kWrongType;
            c->onText = *str;
            break;
        case attr::kOffText:
            if (!str)
                return err::kWrongType;
            c->offText = *str;
            break;
        case attr::kImageFile:
            if (!str)
                return err::kWrongType;
            c->imageFile = *str;
            break;
        case attr::kRingArrows:
            if (int r = needNumber())
                return r;
            c->ringArrows = iv != 0;
            break;
        case attr::kInterval:
            if (c->kind != ControlKind::kTimer)
                return err::kInvalidAttribute;
            if (int r = needNumber())
                return r;
            if (!(dv > 0.0))
                return err::kWrongType;
            c->interval = dv;
            if (c->enabled)
                StartTimer(*c);
            break;
        case attr::kEnabled:
            if (c->kind != ControlKind::kTimer)
                return err::kInvalidAttribute;
            if (int r = needNumber())
                return r;
            if (iv && !c->enabled) {
                c->enabled = true;
                StartTimer(*c);
            } else if (!iv) {
                c->enabled = false;
            }
            break;
        case attr::kCtrlIndex: {
            if (int r = needNumber())
                return r;
            return SetCtrlIndex(panel, control, iv);
        }
        default:
            if (attribute >= 1000 && attribute < 1300 && IsGraphKind(c->kind)) {
                c->extra[attribute] = v;
                break;
            }
            if ((attribute == attr::kGraph620 || attribute == attr::kGraph660 ||
                 (attribute >= 5000 && attribute < 6000)) &&
                IsGraphKind(c->kind)) {
                c->extra[attribute] = v;
                break;
            }
            return err::kInvalidAttribute;
    }
    MarkControlChanged(panel, control);
    return 0;
}

static int GetCtrlAttr(int panel, int control, int attribute, AttrValue* v) {
    Control* c;
    if (int r = Lookup(panel, control, &c))
        return r;
    if (c->graph && GraphGetAttribute(*c, attribute, v))
        return 0;
    if (GetCommonAttr(*c, attribute, v))
        return 0;
    switch (attribute) {
        case attr::kConstantName: {
            Panel* p = P(panel);
            *v = p->name.empty() || c->name.empty() ? std::string() : p->name + "_" + c->name;
            break;
        }
        case attr::kCtrlStyle:
            *v = static_cast<int>(c->kind);
            break;
        case attr::kLabelText:
            *v = c->label;
            break;
        case attr::kDataType:
            *v = static_cast<int>(c->value.type);
            break;
        case attr::kCtrlMode:
            *v = static_cast<int>(c->mode);
            break;
        case attr::kMinValue:
            *v = c->minValue;
            break;
        case attr::kMaxValue:
            *v = c->maxValue;
            break;
        case attr::kIncrement:
            *v = c->increment;
            break;
        case attr::kPrecision:
            *v = c->precision;
            break;
        case attr::kOnColor:
            *v = c->onColor;
            break;
        case attr::kOffColor:
            *v = c->offColor;
            break;
        case attr::kTextBgColor:
            *v = c->textBgColor;
            break;
        case attr::kMaxEntryLength:
            *v = c->maxLength;
            break;
        case attr::kShortcutKey:
            *v = c->shortcut;
            break;
        case attr::kOnText:
            *v = c->onText;
            break;
        case attr::kOffText:
            *v = c->offText;
            break;
        case attr::kImageFile:
            *v = c->imageFile;
            break;
        case attr::kRingArrows:
            *v = c->ringArrows ? 1 : 0;
            break;
        case attr::kInterval:
            if (c->kind != ControlKind::kTimer)
                return err::kInvalidAttribute;
            *v = c->interval;
            break;
        case attr::kEnabled:
            if (c->kind != ControlKind::kTimer)
                return err::kInvalidAttribute;
            *v = c->enabled ? 1 : 0;
            break;
        case attr::kCtrlIndex:
            *v = c->index;
            break;
        case attr::kNumItems:
            *v = static_cast<int>(c->items.size());
            break;
        default: {
            auto it = c->extra.find(attribute);
            if (it != c->extra.end()) {
                *v = it->second;
                break;
            }
            if (IsGraphKind(c->kind) &&
                ((attribute >= 1000 && attribute < 1300) || attribute == attr::kGraph620 ||
                 attribute == attr::kGraph660)) {
                *v = 0;
                break;
            }
            if (IsGraphKind(c->kind) &&
                (attribute == attr::kPlotAreaWidth || attribute == attr::kPlotAreaHeight)) {
                *v = attribute == attr::kPlotAreaWidth ? c->width : c->height;
                break;
            }
            return err::kInvalidAttribute;
        }
    }
    return 0;
}

int SetCtrlAttribute(int panel, int control, int attribute, int value) {
    ApiCall call("SetCtrlAttribute", panel, control, attribute, value);
    return call(SetCtrlAttr(panel, control, attribute, value));
}
int SetCtrlAttribute(int panel, int control, int attribute, double value) {
    ApiCall call("SetCtrlAttribute", panel, control, attribute, value);
    return call(SetCtrlAttr(panel, control, attribute, value));
}
int SetCtrlAttribute(int panel, int control, int attribute, const std::string& value) {
    ApiCall call("SetCtrlAttribute", panel, control, attribute, value);
    return call(SetCtrlAttr(panel, control, attribute, value));
}
int SetCtrlAttribute(int panel, int control, int attribute, const char* value) {
    ApiCall call("SetCtrlAttribute", panel, control, attribute, value);
    return call(SetCtrlAttr(panel, control, attribute, std::string(value ? value : "")));
}
int SetCtrlAttribute(int panel, int control, int attribute, CtrlCallback value) {
    ApiCall call("SetCtrlAttribute", panel, control, attribute, value);
    Control* c;
    int r = Lookup(panel, control, &c);
    return call(r ? r
                  : SetPointerAttribute(&c->callback, attribute, attr::kCallbackFunction, value));
}
int SetCtrlAttribute(int panel, int control, int attribute, void* value) {
    ApiCall call("SetCtrlAttribute", panel, control, attribute, value);
    Control* c;
    int r = Lookup(panel, control, &c);
    return call(r ? r
                  : SetPointerAttribute(&c->callbackData, attribute, attr::kCallbackData, value));
}
int GetCtrlAttribute(int panel, int control, int attribute, int* value) {
    ApiCall call("GetCtrlAttribute", panel, control, attribute, value);
    AttrValue v;
    int r = GetCtrlAttr(panel, control, attribute, &v);
    return call(r ? r : ToInt(v, value));
}
int GetCtrlAttribute(int panel, int control, int attribute, double* value) {
    ApiCall call("GetCtrlAttribute", panel, control, attribute, value);
    AttrValue v;
    int r = GetCtrlAttr(panel, control, attribute, &v);
    return call(r ? r : ToInt(v, value));
}
int GetCtrlAttribute(int panel, int control, int attribute, std::string* value) {
    ApiCall call("GetCtrlAttribute", panel, control, attribute, value);
    AttrValue v;
    int r = GetCtrlAttr(panel, control, attribute, &v);
    return call(r ? r : ToString(v, value));
}
int GetCtrlAttribute(int panel, int control, int attribute, CtrlCallback* value) {
    ApiCall call("GetCtrlAttribute", panel, control, attribute, value);
    Control* c;
    int r = Lookup(panel, control, &c);
    return call(r ? r
                  : GetPointerAttribute(c->callback, attribute, attr::kCallbackFunction, value));
}
int GetCtrlAttribute(int panel, int control, int attribute, void** value) {
    ApiCall call("GetCtrlAttribute", panel, control, attribute, value);
    Control* c;
    int r = Lookup(panel, control, &c);
    return call(r ? r
                  : GetPointerAttribute(c->callbackData, attribute, attr::kCallbackData, value));
}

// ---- Rings and lists ----------------------------------------------------------------

static int ListLookup(int panel, int control, Control** c) {
    if (int r = Lookup(panel, control, c))
        return r;
    return IsList(**c) ? 0 : err::kWrongKind;
}

int SetCtrlIndex(int panel, int control, int index) {
    ApiCall call("SetCtrlIndex", panel, control, index);
    Control* c;
    if (int r = ListLookup(panel, control, &c))
        return call(r);
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return call(err::kIndex);
    c->index = index;
    c->value = c->items[index].value;
    MarkControlChanged(panel, control);
    return call(0);
}

int GetCtrlIndex(int panel, int control, int* index) {
    ApiCall call("GetCtrlIndex", panel, control, index);
    Control* c;
    if (int r = ListLookup(panel, control, &c))
        return call(r);
    *index = c->index;
    return call(0);
}

int ClearListCtrl(int panel, int control) {
    ApiCall call("ClearListCtrl", panel, control);
    Control* c;
    if (int r = ListLookup(panel, control, &c))
        return call(r);
    c->items.clear();
    c->index = -1;
    MarkControlChanged(panel, control);
    return call(0);
}

static int InsertItem(int panel, int control, int index, const std::string& label, Value v) {
    Control* c;
    if (int r = ListLookup(panel, control, &c))
        return r;
    ValueType want = c->value.type == ValueType::kNone ? v.type : c->value.type;
    if ((want == ValueType::kString) != (v.type == ValueType::kString))
        return err::kWrongType;
    v.type = want;
    if (want == ValueType::kInt || want == ValueType::kChar)
        v.number = std::round(v.number);
    int n = static_cast<int>(c->items.size());
    if (index < 0 || index > n)
        index = n;
    c->items.insert(c->items.begin() + index, ListItem{label, v});
    if (c->index < 0) {
        c->index = 0;
    } else if (index <= c->index) {
        ++c->index;
    }
    c->value = c->items[c->index].value;
    MarkControlChanged(panel, control);
    return 0;
}

int InsertListItem(int panel, int control, int index, const std::string& label, int value) {
    ApiCall call("InsertListItem", panel, control, index, label, value);
    return call(InsertItem(panel, control, index, label, Value::Int(value)));
}
int InsertListItem(int panel, int control, int index, const std::string& label, double value) {
    ApiCall call("InsertListItem", panel, control, index, label, value);
    return call(InsertItem(panel, control, index, label, Value::Double(value)));
}
int InsertListItem(int panel, int control, int index, const std::string& label, char value) {
    ApiCall call("InsertListItem", panel, control, index, label, value);
    return call(InsertItem(panel, control, index, label, Value::Char(value)));
}
int InsertListItem(int panel, int control, int index, const std::string& label,
                   const std::string& value) {
    ApiCall call("InsertListItem", panel, control, index, label, value);
    return call(InsertItem(panel, control, index, label, Value::String(value)));
}

int DeleteListItem(int panel, int control, int index, int count) {
    ApiCall call("DeleteListItem", panel, control, index, count);
    Control* c;
    if (int r = ListLookup(panel, control, &c))
        return call(r);
    int n = static_cast<int>(c->items.size());
    if (index < 0 || index >= n)
        return call(err::kIndex);
    if (count < 0 || index + count > n)
        count = n - index;
    c->items.erase(c->items.begin() + index, c->items.begin() + index + count);
    if (c->items.empty()) {
        c->index = -1;
    } else {
        if (c->index >= index + count)
            c->index -= count;
        else if (c->index >= index)
            c->index = std::min(index, static_cast<int>(c->items.size()) - 1);
        c->value = c->items[c->index].value;
    }
    MarkControlChanged(panel, control);
    return call(0);
}

int GetNumListItems(int panel, int control, int* count) {
    ApiCall call("GetNumListItems", panel, control, count);
    Control* c;
    if (int r = ListLookup(panel, control, &c))
        return call(r);
    *count = static_cast<int>(c->items.size());
    return call(0);
}

static int ItemAt(int panel, int control, int index, const ListItem** item) {
    Control* c;
    if (int r = ListLookup(panel, control, &c))
        return r;
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return err::kIndex;
    *item = &c->items[index];
    return 0;
}

int GetLabelFromIndex(int panel, int control, int index, std::string* label) {
    ApiCall call("GetLabelFromIndex", panel, control, index, label);
    const ListItem* it;
    if (int r = ItemAt(panel, control, index, &it))
        return call(r);
    *label = it->label;
    return call(0);
}
template <class T>
static int ItemValueAs(int panel, int control, int index, T* value) {
    const ListItem* it;
    int r = ItemAt(panel, control, index, &it);
    return r ? r : FromValue(it->value, value);
}
int GetValueFromIndex(int panel, int control, int index, int* value) {
    ApiCall call("GetValueFromIndex", panel, control, index, value);
    return call(ItemValueAs(panel, control, index, value));
}
int GetValueFromIndex(int panel, int control, int index, double* value) {
    ApiCall call("GetValueFromIndex", panel, control, index, value);
    return call(ItemValueAs(panel, control, index, value));
}
int GetValueFromIndex(int panel, int control, int index, char* value) {
    ApiCall call("GetValueFromIndex", panel, control, index, value);
    return call(ItemValueAs(panel, control, index, value));
}
int GetValueFromIndex(int panel, int control, int index, std::string* value) {
    ApiCall call("GetValueFromIndex", panel, control, index, value);
    return call(ItemValueAs(panel, control, index, value));
}

static int IndexOf(int panel, int control, int* index, double number) {
    Control* c;
    if (int r = ListLookup(panel, control, &c))
        return r;
    for (std::size_t i = 0; i < c->items.size(); ++i)
        if (c->items[i].value.IsNumeric() && c->items[i].value.number == number) {
            *index = static_cast<int>(i);
            return 0;
        }
    return err::kNotInList;
}
int GetIndexFromValue(int panel, int control, int* index, int value) {
    ApiCall call("GetIndexFromValue", panel, control, index, value);
    return call(IndexOf(panel, control, index, value));
}
int GetIndexFromValue(int panel, int control, int* index, double value) {
    ApiCall call("GetIndexFromValue", panel, control, index, value);
    return call(IndexOf(panel, control, index, value));
}
int GetIndexFromValue(int panel, int control, int* index, char value) {
    ApiCall call("GetIndexFromValue", panel, control, index, value);
    return call(IndexOf(panel, control, index, static_cast<unsigned char>(value)));
}

// ---- Text boxes ---------------------------------------------------------------------

static int TextBox(int panel, int control, Control** c) {
    if (int r = Lookup(panel, control, c))
        return r;
    return (*c)->kind == ControlKind::kTextBox ? 0 : err::kWrongKind;
}

static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

int ResetTextBox(int panel, int control, const std::string& text) {
    ApiCall call("ResetTextBox", panel, control, text);
    Control* c;
    if (int r = TextBox(panel, control, &c))
        return call(r);
    c->value.text = NormaliseLines(text);
    MarkControlChanged(panel, control);
    return call(0);
}

int GetNumTextBoxLines(int panel, int control, int* lines) {
    ApiCall call("GetNumTextBoxLines", panel, control, lines);
    Control* c;
    if (int r = TextBox(panel, control, &c))
        return call(r);
    *lines = static_cast<int>(Lines(c->value.text).size());
    return call(0);
}

int GetTextBoxLineLength(int panel, int control, int line, int* length) {
    ApiCall call("GetTextBoxLineLength", panel, control, line, length);
    Control* c;
    if (int r = TextBox(panel, control, &c))
        return call(r);
    auto lines = Lines(c->value.text);
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return call(err::kIndex);
    *length = Utf8Length(lines[line]);
    return call(0);
}

int GetTextBoxLine(int panel, int control, int line, std::string* text) {
    ApiCall call("GetTextBoxLine", panel, control, line, text);
    Control* c;
    if (int r = TextBox(panel, control, &c))
        return call(r);
    auto lines = Lines(c->value.text);
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return call(err::kIndex);
    *text = lines[line];
    return call(0);
}

// ---- Mouse cursor -------------------------------------------------------------------

int SetMouseCursor(int style) {
    ApiCall call("SetMouseCursor", style);
    S().cursorStyle = style;
    B().SetMouseCursor(style);
    return call(0);
}

int GetMouseCursor(int* style) {
    ApiCall call("GetMouseCursor", style);
    *style = S().cursorStyle;
    return call(0);
}

WaitCursor::WaitCursor() {
    if (S().waitCursors++ == 0) {
        B().ShowWaitCursor(true);
        // What follows blocks: the cursor reaches the screen now.
        B().ProcessDrawEvents();
    }
}

WaitCursor::~WaitCursor() {
    auto& s = S();
    if (s.waitCursors > 0 && --s.waitCursors == 0)
        B().ShowWaitCursor(false);
}

bool WaitCursorShown() {
    return S().waitCursors > 0;
}

}  // namespace ui
