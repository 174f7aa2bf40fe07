// Rings and lists: their items, index and values.
#include <algorithm>
#include <cmath>

#include "platform/ui/internal.h"

namespace ui {

using namespace detail;

// Lookup's refusal passes through unchanged (no such panel, else no such control). A control that
// exists but is not a ring, menu ring or picture ring gives kWrongKind, so no call below ever
// touches the items of another kind.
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
    // The valid range is 0 to size - 1, so on an empty list every index is refused with kIndex.
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return call(err::kIndex);
    c->index = index;
    // The control's value is kept equal to the selected item's value, so reading the control's
    // value gives what the selected item holds.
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
    // -1 marks "nothing selected". The control's value is not touched here.
    c->index = -1;
    MarkControlChanged(panel, control);
    return call(0);
}

static int InsertItem(int panel, int control, int index, const std::string& label, Value v) {
    Control* c;
    if (int r = ListLookup(panel, control, &c))
        return r;
    // The control's current value type decides, and kNone lets the first item set it. Text and
    // numbers never mix, but numbers are coerced: inserting the double 2.6 into an int list stores
    // 3 after std::round.
    ValueType want = c->value.type == ValueType::kNone ? v.type : c->value.type;
    if ((want == ValueType::kString) != (v.type == ValueType::kString))
        return err::kWrongType;
    v.type = want;
    if (want == ValueType::kInt || want == ValueType::kChar)
        v.number = std::round(v.number);
    int n = static_cast<int>(c->items.size());
    // Any index outside 0..n appends at the end. With 3 items, index -1 or 7 both insert at
    // position 3.
    if (index < 0 || index > n)
        index = n;
    c->items.insert(c->items.begin() + index, ListItem{label, v});
    // The first item put into an empty list becomes selected. Inserting at or before the selection
    // shifts it so the same item stays selected: with selection 1, inserting at 0 moves the
    // selection to 2.
    if (c->index < 0) {
        c->index = 0;
    } else if (index <= c->index) {
        ++c->index;
    }
    // Rereading the value covers the empty-list case, where the new item has just become selected.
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
    // The start must be an existing item. A negative count, or one that runs past the end, is
    // trimmed: with 5 items, index 3 and count 10, count becomes 2 and items 3 and 4 go.
    if (index < 0 || index >= n)
        return call(err::kIndex);
    if (count < 0 || index + count > n)
        count = n - index;
    c->items.erase(c->items.begin() + index, c->items.begin() + index + count);
    if (c->items.empty()) {
        c->index = -1;
    } else {
        // A selection after the removed range moves down by count, and one before it stays. A
        // selection inside the range goes to the item now at index, or to the last item if the
        // range reached the end: with 5 items, selection 4, index 3 and count 2, 3 items remain
        // and the selection becomes min(3, 2) = 2.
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
// Kind and range refusals from ItemAt come first. FromValue then converts, so reading a text item
// as a number gives kWrongType.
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

// A linear search that returns the first match; text items are skipped. Comparison is exact double
// equality, so the int 3 finds an item holding 3.0. When nothing matches, *index is left untouched
// and kNotInList is returned.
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
    // The byte goes through unsigned char, so a char above 127 searches for 128..255 rather than a
    // negative number, matching how FromValue turns numbers back into chars.
    return call(IndexOf(panel, control, index, static_cast<unsigned char>(value)));
}
}  // namespace ui
