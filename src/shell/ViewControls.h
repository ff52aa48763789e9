#pragma once

class GrowingLayout;
class QLabel;
class QTableView;
class QWidget;

// The controls the main window's views share in look and place.

// The caption "轉帳總金額：…元" and the total drawn inside its blanks, at the
// grid's right edge: the file view and the history view each show one.
void placeTotalLabels(QWidget* area, GrowingLayout& layout, QLabel*& caption, QLabel*& total);

// DataGrid1 below the buttons, taking what the window grows by: Enter walks
// it, a refused value stays in its cell. The employee and the file view each
// have one, hidden until their mode shows it.
QTableView* placeDataGrid(QWidget* area, GrowingLayout& layout);
