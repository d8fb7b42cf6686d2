// Edit mode's dock, right of the views: the world's objects as a list with
// a filter, and the selected object's panel. Its selection and the views'
// are one; its place is kept from one run to the next.
#include "mainwindow.h"

#include "edition.h"
#include "modeleobjets.h"
#include "panneauedition.h"
#include "reglages.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Where the window's docks stand, in the settings.
const char *const cleEtatDocks = "fenetre/docks";
// The dock's least width, in pixels.
constexpr int largeurDock = 360;

} // namespace

// 1. The list: the objects' model, filtered on every column by the text
//    typed, in the map's order; a name is edited with F2.
// 2. The dock: the filter, the list, then the panel; shown in edit mode
//    only, right of the views unless the user put it elsewhere.
// 3. One selection: a row chosen selects its object, an object selected
//    (in a view, by Tab, by an edit) chooses its row.
// 4. Its place kept as the user moves it.
void MainWindow::construireDockEdition()
{
    // 1.
    auto *modele = new ModeleObjets(*edition, this);
    auto *filtre = new QSortFilterProxyModel(this);
    filtre->setSourceModel(modele);
    filtre->setFilterKeyColumn(-1);
    filtre->setFilterCaseSensitivity(Qt::CaseInsensitive);
    auto *champFiltre = new QLineEdit();
    champFiltre->setObjectName(QStringLiteral("filtreObjets"));
    champFiltre->setPlaceholderText(QStringLiteral("Filtrer les objets…"));
    champFiltre->setClearButtonEnabled(true);
    connect(champFiltre, &QLineEdit::textChanged, filtre, &QSortFilterProxyModel::setFilterFixedString);
    listeObjets = new QTableView();
    listeObjets->setObjectName(QStringLiteral("listeObjets"));
    listeObjets->setModel(filtre);
    listeObjets->setSelectionBehavior(QAbstractItemView::SelectRows);
    listeObjets->setSelectionMode(QAbstractItemView::SingleSelection);
    listeObjets->setEditTriggers(QAbstractItemView::EditKeyPressed);
    listeObjets->horizontalHeader()->setStretchLastSection(true);
    // The box to tick needs little room; the names and the files the rest.
    listeObjets->horizontalHeader()->resizeSection(ModeleObjets::Visible, listeObjets->fontMetrics().height() * 4);
    listeObjets->verticalHeader()->setDefaultSectionSize(listeObjets->fontMetrics().height() + 6);

    // 2.
    dockEdition = new QDockWidget(QStringLiteral("Édition"), this);
    dockEdition->setObjectName(QStringLiteral("dockEdition"));
    dockEdition->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto *contenu = new QWidget();
    // As wide as the side column: the panel's form and the list's names.
    contenu->setMinimumWidth(largeurDock);
    auto *colonne = new QVBoxLayout(contenu);
    colonne->addWidget(champFiltre);
    colonne->addWidget(listeObjets, 1);
    colonne->addWidget(panneauEdition, 2);
    dockEdition->setWidget(contenu);
    addDockWidget(Qt::RightDockWidgetArea, dockEdition);
    restoreState(Reglages().value(QLatin1String(cleEtatDocks)).toByteArray());
    dockEdition->hide();

    // 3.
    connect(listeObjets->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, filtre](const QModelIndex &courant) {
                if (listeSuitSelection)
                    return;
                const QModelIndex source = filtre->mapToSource(courant);
                edition->selectionner(source.isValid() ? source.row() : -1);
            });
    connect(edition, &Edition::selectionChangee, this, [this, filtre, modele](int indice) {
        const QScopedValueRollback<bool> suit(listeSuitSelection, true);
        const QModelIndex ligne = filtre->mapFromSource(modele->index(indice, ModeleObjets::Nom));
        if (!ligne.isValid()) {
            listeObjets->selectionModel()->clear();
            return;
        }
        listeObjets->selectionModel()->setCurrentIndex(
            ligne, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        listeObjets->scrollTo(ligne);
    });

    // 4.
    const auto garderPlace = [this] { Reglages().setValue(QLatin1String(cleEtatDocks), saveState()); };
    connect(dockEdition, &QDockWidget::dockLocationChanged, this, garderPlace);
    connect(dockEdition, &QDockWidget::topLevelChanged, this, garderPlace);
}
