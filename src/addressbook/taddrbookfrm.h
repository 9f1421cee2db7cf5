#pragma once

#include "contactfieldlist.h"
#include "contactlinks.h"

#include <QPointer>
#include <QToolBar>
#include <QWidget>

#include <functional>
#include <memory>

class PhotoStore;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QMenu;
class QSplitter;
class QTableView;
class TAddrCard;
class TDataSetModel;
class Tdm;

// What the address book asks of its surroundings; empty functions fall back
// to the desktop (URLs) or to silence (the beep).
struct AddrBookServices
{
    // Opens a "tel:" or "mailto:" URL; the desktop's handler when empty.
    std::function<bool(const QUrl &)> openUrl;
    // The built-in compose window, filled by the mail-sending work; when empty,
    // mail goes out through a "mailto:" URL.
    std::function<void(const QList<ContactLinks::Recipient> &to)> compose;
    // The short low tone of a search that found nothing.
    std::function<void()> beep;
};

// The address book module window: relation groups, the contact list, the
// pinyin and free-text searches, and the card of the current contact, over the
// user's contact table `AddrBook`. Its tool bar sits in `host`'s tool bar area
// while it lives.
class TAddrBookFrm : public QWidget
{
    Q_OBJECT

public:
    TAddrBookFrm(Tdm &data, QMainWindow *host, QWidget *parent = nullptr);
    ~TAddrBookFrm() override;

    void setServices(AddrBookServices services);

    [[nodiscard]] QToolBar *toolBar() const { return m_toolBar; }
    [[nodiscard]] QListWidget *groups() const { return m_groups; }
    [[nodiscard]] QTableView *list() const { return m_list; }
    [[nodiscard]] TAddrCard *card() const { return m_card; }

    // The window's commands, callable as the tool bar and the menus call them.
    void selectGroup(int row);
    void pinyinSearch();
    void freeTextSearch();
    void clearSearch();
    void sortBy(const QString &title);
    void newContact();
    void copyAsNew();
    void deleteContact();
    void save();
    bool exportTo(const QString &path);
    bool exportVCardTo(const QString &path);
    bool exportPdfTo(const QString &path);
    bool importVCardFrom(const QString &path);
    void mailCurrent();
    void mailSelected();
    void mailAll();
    void dial(const QString &field);
    bool setPhotoFrom(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    // The language file gives the window its title: the texts the window makes itself follow.
    void changeEvent(QEvent *event) override;

private:
    void buildActions();
    QWidget *buildDetail();
    QWidget *buildSearchRow();
    void buildList();
    void readFieldList();
    void captionColumns();
    QAction *toolAction(const char *name, void (TAddrBookFrm::*slot)());
    void fillGroups();
    void fillChoices();
    void showCount(bool spaced);
    void showDetail(bool shown);
    void showPhoto();
    void nameLeft();
    void closeWindow();
    void markModified();
    void listMenu(const QPoint &position);
    void groupMenu(const QPoint &position);
    [[nodiscard]] QString askExportPath(QStringView filterKey, const QString &extension);
    bool written(const std::function<bool(QString *error)> &write);
    void exportFile();
    void importFile();
    void exportVCard();
    void importVCard();
    void contactsAdded();
    void preview();
    void print();
    void exportPdf();
    void choosePhoto();
    void sendMail(const QList<ContactLinks::Recipient> &to);
    void openUrl(const QUrl &url);
    [[nodiscard]] QList<ContactLinks::Recipient> recipients(const QList<int> &rows) const;

    Tdm &m_data;
    ContactFieldList m_fields;
    std::unique_ptr<PhotoStore> m_photos;
    AddrBookServices m_services;
    QPointer<QToolBar> m_toolBar;
    QListWidget *m_groups = nullptr;
    QTableView *m_list = nullptr;
    TDataSetModel *m_model = nullptr;
    QSplitter *m_listSplit = nullptr;
    TAddrCard *m_card = nullptr;
    QLineEdit *m_seekPy = nullptr;
    QLineEdit *m_intlSeek = nullptr;
    QLabel *m_count = nullptr;
    QAction *m_save = nullptr;
    QAction *m_detail = nullptr;
    QAction *m_delete = nullptr;
    bool m_selecting = false;
};
