#pragma once
// Layout shared by the developer dialogs.
//
// The button rows: each button named and
// captioned as designed, 25 pixels high at its designed place, never taking
// Enter as a default button, and wider than designed only where its
// caption needs the room.
#include <QPushButton>
#include <span>

template <class Form>
struct DevButtonPlace {
  QPushButton** button;  // where the form keeps it
  const char* name;
  const char* caption;
  int left, top, width;
  void (Form::*handler)();
};

// Puts the window in the middle of its screen's free area.
void CentreOnScreen(QWidget* window);

QPushButton* MakeDevButton(QWidget* parent, const char* name, const char* caption, int left, int top, int width);

template <class Form>
void PlaceDevButtons(Form* form, std::span<const DevButtonPlace<Form>> places) {
  for (const DevButtonPlace<Form>& place : places) {
    QPushButton* button = MakeDevButton(form, place.name, place.caption, place.left, place.top, place.width);
    QObject::connect(button, &QPushButton::clicked, form, place.handler);
    *place.button = button;
  }
}
