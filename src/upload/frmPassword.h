#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The small modal window that asks for the upload access password. It closes
// only through "Accept" (or Enter).
class frmPassword final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmPassword)

  public:
    explicit frmPassword(QWidget* parent = nullptr);

    // The text accepted (EnteredUploadPassword).
    QString entered() const { return m_entered; }

  public slots:
    void reject() override {} // Escape does not close it

  private:
    void Accept_Click();

    QLabel* m_lblPassWordMsg;
    QLabel* m_Picture1;
    QLineEdit* m_txtPassword;
    QPushButton* m_cmdAccept;
    QString m_entered;
};
