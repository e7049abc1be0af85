// Forms read from section 1 of the resource file (the format: formfile.cpp).
// The file is outside input: a form that does not fit is refused as a whole.
#include <vector>

#include "form_internal.h"
#include "resfile.h"

namespace tui {

using namespace form;

int LoadForm(std::string_view fileName, int resourceNo, int window) {
  DeleteObjectsOf(window);
  res::Bytes file;
  int err = res::ReadWholeFile(std::string(fileName), file);
  if (err != 0) {
    SetToolkitError(err);
    return err;
  }
  std::size_t start = 0;
  err = res::SeekResource(file, res::SECTION_FORMS, resourceNo, start);
  std::vector<FormObject> objects;
  if (err == 0 && !ParseFormObjects(file.data() + start, file.size() - start, objects))
    err = res::ERR_RESOURCE_ABSENT;
  FormState& s = State();
  if (err == 0) {
    int free = 0;
    for (const auto& slot : s.table) free += slot.number == 0;
    if (int(objects.size()) > free) err = res::ERR_RESOURCE_ABSENT;
  }
  if (err == 0) {
    // A record bound before the form was loaded must hold every value.
    for (FormObject& o : objects) {
      o.window = window;
      if (WindowState(window).record && !ValueFits(o)) err = res::ERR_RESOURCE_ABSENT;
    }
  }
  if (err == 0) {
    std::size_t next = 0;
    for (const FormObject& o : objects) {
      while (s.table[next].number != 0) ++next;
      s.table[next] = o;
    }
    WindowState(window).currentObject = 0;
    MarkDirty(window);
  }
  SetToolkitError(err);
  return err;
}

}  // namespace tui
