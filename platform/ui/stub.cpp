// Placeholder bodies until the model lands.
#include "platform/ui/backend.h"
#include "platform/ui/model.h"
#include "platform/ui/ui.h"

namespace ui {

// Every function here that returns an int status gives back err::kFailed and leaves its arguments
// untouched. A caller that checks results therefore sees initialization fail, and sees each later
// call fail the same way.
int InitUserInterface(int, char**) {
    return err::kFailed;
}
// The factory is dropped, so nothing passed here is ever consulted.
void SetBackendFactory(BackendFactory) {}
// No state is kept, so resetting does nothing; Driver calls this both when it is built and when it
// is destroyed.
void ResetUserInterface() {}
// The reference is to a function-local static, so it stays valid for the whole program; the
// message is empty even after a call has failed.
const std::string& LastErrorMessage() {
    static const std::string s;
    return s;
}
void SetResourceDirectory(const std::string&) {}
// Registrations are discarded, so FindCallback and FindMenuCallback below return a
// value-initialized callback for any name, including one just registered.
void RegisterCallback(const std::string&, CtrlCallback) {}
void RegisterMenuCallback(const std::string&, MenuCallback) {}
CtrlCallback FindCallback(const std::string&) {
    return {};
}
MenuCallback FindMenuCallback(const std::string&) {
    return {};
}
// Returns at once instead of looping, so QuitUserInterface has no loop to end and its code is
// ignored.
int RunUserInterface() {
    return err::kFailed;
}
void QuitUserInterface(int) {}
// On this failure the event and control out-parameters are left unwritten, so a caller must not
// read them afterwards.
int GetUserEvent(int, int*, int*) {
    return err::kFailed;
}
void ProcessDrawEvents() {}
// Driver::RunSafely calls this and ignores the result, so a test's dispatch step completes without
// dispatching anything.
int ProcessPendingEvents() {
    return err::kFailed;
}
// Panels are never created: LoadPanel and NewPanel fail, and every panel call after them fails for
// any handle, 0 included.
int LoadPanel(int, const std::string&, int) {
    return err::kFailed;
}
int NewPanel(int, const std::string&, int, int, int, int) {
    return err::kFailed;
}
int DiscardPanel(int) {
    return err::kFailed;
}
int DisplayPanel(int) {
    return err::kFailed;
}
int HidePanel(int) {
    return err::kFailed;
}
int SetPanelPos(int, int, int) {
    return err::kFailed;
}
int SetPanelSize(int, int, int) {
    return err::kFailed;
}
// The attribute overloads differ only in value type and all fail alike; the getters leave the
// pointed-to value unchanged.
int SetPanelAttribute(int, int, int) {
    return err::kFailed;
}
int SetPanelAttribute(int, int, double) {
    return err::kFailed;
}
int SetPanelAttribute(int, int, const std::string&) {
    return err::kFailed;
}
int SetPanelAttribute(int, int, const char*) {
    return err::kFailed;
}
int SetPanelAttribute(int, int, CtrlCallback) {
    return err::kFailed;
}
int SetPanelAttribute(int, int, void*) {
    return err::kFailed;
}
int GetPanelAttribute(int, int, int*) {
    return err::kFailed;
}
int GetPanelAttribute(int, int, double*) {
    return err::kFailed;
}
int GetPanelAttribute(int, int, std::string*) {
    return err::kFailed;
}
int GetPanelAttribute(int, int, CtrlCallback*) {
    return err::kFailed;
}
int GetPanelAttribute(int, int, void**) {
    return err::kFailed;
}
int GetPanelMenuBar(int) {
    return err::kFailed;
}
int SetPanelMenuBar(int, int) {
    return err::kFailed;
}
int InstallPanelCallback(int, CtrlCallback, void*) {
    return err::kFailed;
}
int InstallPopup(int) {
    return err::kFailed;
}
int RemovePopup(int) {
    return err::kFailed;
}
// Controls are never created, which is why FindControl below returns nullptr for every pair of
// handles.
int NewCtrl(int, ControlKind, const std::string&, int, int) {
    return err::kFailed;
}
int DiscardCtrl(int, int) {
    return err::kFailed;
}
int InstallCtrlCallback(int, int, CtrlCallback, void*) {
    return err::kFailed;
}
int SetCtrlVal(int, int, int) {
    return err::kFailed;
}
int SetCtrlVal(int, int, double) {
    return err::kFailed;
}
int SetCtrlVal(int, int, char) {
    return err::kFailed;
}
int SetCtrlVal(int, int, const std::string&) {
    return err::kFailed;
}
int SetCtrlVal(int, int, const char*) {
    return err::kFailed;
}
int GetCtrlVal(int, int, int*) {
    return err::kFailed;
}
int GetCtrlVal(int, int, double*) {
    return err::kFailed;
}
int GetCtrlVal(int, int, char*) {
    return err::kFailed;
}
int GetCtrlVal(int, int, std::string*) {
    return err::kFailed;
}
int DefaultCtrl(int, int) {
    return err::kFailed;
}
int SetCtrlAttribute(int, int, int, int) {
    return err::kFailed;
}
int SetCtrlAttribute(int, int, int, double) {
    return err::kFailed;
}
int SetCtrlAttribute(int, int, int, const std::string&) {
    return err::kFailed;
}
int SetCtrlAttribute(int, int, int, const char*) {
    return err::kFailed;
}
int SetCtrlAttribute(int, int, int, CtrlCallback) {
    return err::kFailed;
}
int SetCtrlAttribute(int, int, int, void*) {
    return err::kFailed;
}
int GetCtrlAttribute(int, int, int, int*) {
    return err::kFailed;
}
int GetCtrlAttribute(int, int, int, double*) {
    return err::kFailed;
}
int GetCtrlAttribute(int, int, int, std::string*) {
    return err::kFailed;
}
int GetCtrlAttribute(int, int, int, CtrlCallback*) {
    return err::kFailed;
}
int GetCtrlAttribute(int, int, int, void**) {
    return err::kFailed;
}
int SetCtrlIndex(int, int, int) {
    return err::kFailed;
}
int GetCtrlIndex(int, int, int*) {
    return err::kFailed;
}
int ClearListCtrl(int, int) {
    return err::kFailed;
}
int InsertListItem(int, int, int, const std::string&, int) {
    return err::kFailed;
}
int InsertListItem(int, int, int, const std::string&, double) {
    return err::kFailed;
}
int InsertListItem(int, int, int, const std::string&, char) {
    return err::kFailed;
}
int InsertListItem(int, int, int, const std::string&, const std::string&) {
    return err::kFailed;
}
int DeleteListItem(int, int, int, int) {
    return err::kFailed;
}
int GetNumListItems(int, int, int*) {
    return err::kFailed;
}
int GetLabelFromIndex(int, int, int, std::string*) {
    return err::kFailed;
}
int GetValueFromIndex(int, int, int, int*) {
    return err::kFailed;
}
int GetValueFromIndex(int, int, int, double*) {
    return err::kFailed;
}
int GetValueFromIndex(int, int, int, char*) {
    return err::kFailed;
}
int GetValueFromIndex(int, int, int, std::string*) {
    return err::kFailed;
}
int GetIndexFromValue(int, int, int*, int) {
    return err::kFailed;
}
int GetIndexFromValue(int, int, int*, double) {
    return err::kFailed;
}
int GetIndexFromValue(int, int, int*, char) {
    return err::kFailed;
}
int ResetTextBox(int, int, const std::string&) {
    return err::kFailed;
}
int GetNumTextBoxLines(int, int, int*) {
    return err::kFailed;
}
int GetTextBoxLineLength(int, int, int, int*) {
    return err::kFailed;
}
int GetTextBoxLine(int, int, int, std::string*) {
    return err::kFailed;
}
int NewMenuBar(int) {
    return err::kFailed;
}
int DiscardMenuBar(int) {
    return err::kFailed;
}
int NewMenu(int, const std::string&, int) {
    return err::kFailed;
}
// The callback and its data pointer are dropped, so no menu item ever calls back.
int NewMenuItem(int, int, const std::string&, int, int, MenuCallback, void*) {
    return err::kFailed;
}
int NewSubMenu(int, int) {
    return err::kFailed;
}
int InsertSeparator(int, int, int) {
    return err::kFailed;
}
int SetMenuBarAttribute(int, int, int, int) {
    return err::kFailed;
}
int SetMenuBarAttribute(int, int, int, const std::string&) {
    return err::kFailed;
}
int SetMenuBarAttribute(int, int, int, const char*) {
    return err::kFailed;
}
int SetMenuBarAttribute(int, int, int, MenuCallback) {
    return err::kFailed;
}
int SetMenuBarAttribute(int, int, int, void*) {
    return err::kFailed;
}
int GetMenuBarAttribute(int, int, int, int*) {
    return err::kFailed;
}
int GetMenuBarAttribute(int, int, int, std::string*) {
    return err::kFailed;
}
int GetMenuBarAttribute(int, int, int, MenuCallback*) {
    return err::kFailed;
}
int GetMenuBarAttribute(int, int, int, void**) {
    return err::kFailed;
}
int RunPopupMenu(int, int, int, int, int) {
    return err::kFailed;
}
// These pop-up functions fail without calling any backend, so the HeadlessBackend pop-up answers
// further down are not reached through them.
int MessagePopup(const std::string&, const std::string&) {
    return err::kFailed;
}
int GenericMessagePopup(const std::string&, const std::string&, const std::string&,
                        const std::string&, const std::string&, int, int, int) {
    return err::kFailed;
}
// The std::string* result is not written, so a path buffer the caller passed in keeps its prior
// contents.
int FileSelectPopup(const std::string&, const std::string&, const std::string&, const std::string&,
                    FileButton, int, int, int, int, std::string*) {
    return err::kFailed;
}
int GetRelativeMouseState(int, int, int*, int*, int*, int*, int*) {
    return err::kFailed;
}
int SetMouseCursor(int) {
    return err::kFailed;
}
int GetMouseCursor(int*) {
    return err::kFailed;
}
// Lookups report absence for every handle: nullptr here and in FindControl and FindMenuBar, and an
// empty vector from PanelHandles.
const Panel* FindPanel(int) {
    return nullptr;
}
Control* FindControl(int, int) {
    return nullptr;
}
const MenuBar* FindMenuBar(int) {
    return nullptr;
}
std::vector<int> PanelHandles() {
    return {};
}
// A static empty stack, so Driver::ActivePopup always sees no pop-up and returns 0.
const std::vector<int>& PopupStack() {
    static const std::vector<int> v;
    return v;
}
// Returns cursor::kNormal whatever was asked, since SetMouseCursor fails without storing anything.
int CurrentMouseCursor() {
    return cursor::kNormal;
}
// Writes through both pointers unconditionally, so neither may be null; Driver::MoveMouse then
// gets origin 0,0, and x 10, y 20 stay 10, 20.
void PanelOrigin(int, int* top, int* left) {
    *top = 0;
    *left = 0;
}
void MarkControlChanged(int, int) {}
std::int64_t SteadyClock::NowUs() const {
    return 0;
}
// The clock passed in is ignored, so CurrentClock always yields its own static SteadyClock, whose
// NowUs stays at 0.
void SetClock(Clock*) {}
Clock& CurrentClock() {
    static SteadyClock c;
    return c;
}
// A negative due time means no timer is due; Driver::Advance then moves its clock straight to the
// target and dispatches once.
std::int64_t NextTimerDueUs() {
    return -1;
}
// Both out-pointers are written unconditionally and must be non-null; any text measures 0 by 0.
void Backend::MeasureText(const std::string&, int* w, int* h) {
    *w = 0;
    *h = 0;
}
// kExhausted tells the waiting loop that no input will come; Driver overrides this to serve queued
// input, timers and Then() steps first.
Backend::Wait HeadlessBackend::WaitForInput(int) {
    return Wait::kExhausted;
}
void HeadlessBackend::MessagePopup(const std::string&, const std::string&) {}
// Button 1, the first, is also what Driver answers when no script step applies and the spec has no
// escape button.
int HeadlessBackend::GenericMessagePopup(const GenericPopupSpec&) {
    return 1;
}
FileSelectAnswer HeadlessBackend::FileSelectPopup(const FileSelectSpec&) {
    return {};
}
// 0 matches the "dismissed" answer of Driver's pop-up menu script.
int HeadlessBackend::RunPopupMenu(int, int, int, int, int) {
    return 0;
}
MouseState HeadlessBackend::GetMouseState(int, int) {
    return {};
}
void HeadlessBackend::SetMouse(int, int, bool) {}
// Installing is a no-op, so CurrentBackend always returns its own static HeadlessBackend, even
// after Driver passes itself here.
void SetBackend(Backend*) {}
Backend& CurrentBackend() {
    static HeadlessBackend b;
    return b;
}
// Posted input is dropped and the count stays 0, so Driver::WaitForInput never finds queued input
// through these.
void PostInput(InputEvent) {}
std::size_t PendingInputCount() {
    return 0;
}
}  // namespace ui
