// The list of the trip fields that Find trips offers for a condition: the
// 28 form labels and "(none)" in two columns, chosen with the arrows and
// Enter, a letter or a click.
#pragma once

namespace records {

constexpr int FIELD_CHOICE_NONE = -1;       // "(none)": the condition is left out
constexpr int FIELD_CHOICE_CANCELLED = -2;  // Esc: the condition stays as it was

// Shows the list with `current` (0..27, or FIELD_CHOICE_NONE) highlighted;
// the field chosen, FIELD_CHOICE_NONE, or FIELD_CHOICE_CANCELLED. F1 shows
// helpTopic.
int ChooseTripField(int current, int helpTopic);

// The entry after a movement event (EV_UP, EV_RIGHT, EV_END ...) in the
// list's two columns of entries 0..28 (entry 0 is "(none)", entry f + 1 the
// field f).
int FieldEntryAfterEvent(int entry, int event);

}  // namespace records
