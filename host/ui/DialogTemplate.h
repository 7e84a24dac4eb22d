#pragma once
// A dialog described as data: every control with its id, kind, caption and rectangle in
// dialog units. A toolkit builds its windows from this and nothing else, so the headless
// and the widget implementations show the same controls.
#include <optional>
#include <string>
#include <vector>

#include "host/draw/Geometry.h"

namespace host {

// Id shared by frames and labels that nobody looks up.
inline constexpr int kStaticControlId = -1;

enum class ControlKind {
    Frame,             // group box with a caption
    Label,             // static text
    Edit,              // single-line text
    PushButton,
    DefaultPushButton, // pressed by the Enter key
    CheckBox,
    RadioButton,
    DropDownList,      // entries only, no typing
    DropDownEdit,      // entries plus an editable text
    Grid,
    PictureArea,       // drawn by the dialog's paint handler
};

// Which way a control takes the room of a dialog resized beyond its template.
struct GrowDirection {
    bool wide = false;
    bool tall = false;
};

// Position and size in dialog units: x and width in quarters of the font's average
// character width, y and height in eighths of its height.
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const DialogRect&, const DialogRect&) = default;
};

struct ControlTemplate {
    int id = kStaticControlId;
    ControlKind kind = ControlKind::Label;
    std::string caption;
    DialogRect rect;
    // A radio flagged so begins a new radio group; the group ends at the next flagged control.
    bool groupStart = false;
    bool enabled = true;
    // Drop-down boxes only: entries kept in alphabetical order.
    bool sorted = false;
    GrowDirection grows;
};

struct DialogFont {
    std::string face; // empty: the toolkit's dialog font
    int pointSize = 9;
};

struct DialogTemplate {
    int id = 0;
    std::string title;
    int width = 0;  // dialog units
    int height = 0; // dialog units
    DialogFont font;
    std::vector<ControlTemplate> controls; // in tab order
};

// The first control with the id, or null.
const ControlTemplate* FindControlTemplate(const DialogTemplate& dialog, int id);

// Ids of the radios in the group that holds the radio, in template order; empty when
// the id is no radio of the template.
std::vector<int> RadioGroupOf(const DialogTemplate& dialog, int radioId);

// Pixels per dialog-unit base: the dialog font's average character width and height.
struct DialogBaseUnits {
    int x = 6;
    int y = 12;
};

// Dialog units to pixels (x * base.x / 4, y * base.y / 8, rounded to nearest).
CRect DialogUnitsToPixels(const DialogRect& rect, DialogBaseUnits base);
CSize DialogUnitsToPixels(int width, int height, DialogBaseUnits base);

} // namespace host
