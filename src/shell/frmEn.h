#pragma once

#include <QDialog>

class QLabel;
class QTimer;

// The splash: a borderless picture over the main window that closes itself
// when its timer fires.
class frmEn : public QDialog {
    Q_OBJECT

public:
    static constexpr int designedMilliseconds = 2000;

    explicit frmEn(QWidget* owner, int milliseconds = designedMilliseconds);

    QLabel* Image1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
