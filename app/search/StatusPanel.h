#pragma once
// The status panel of the import windows (pnlStatus): a left-to-right fill
// with its percentage, or a line of text.

#include <QWidget>

class StatusPanel : public QWidget
{
public:
    explicit StatusPanel(QWidget *parent = nullptr);

    int percent() const { return m_percent; }
    void setPercent(int percent);
    bool percentShown() const { return m_showPercent; }
    void showPercent(bool on);
    void setFill(bool on);
    QString text() const { return m_text; }
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    QSize sizeHint() const override { return QSize(300, 24); }

private:
    int m_percent = 0;
    bool m_showPercent = false;
    bool m_fill = false;
    QString m_text;
};
