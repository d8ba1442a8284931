#pragma once

namespace rr::ui {

// Registers every widget type under its layout-file name; safe to call more than once.
void RegisterUiComponents();

}  // namespace rr::ui
