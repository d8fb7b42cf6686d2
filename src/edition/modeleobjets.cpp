// The world's objects as a Qt model, for the edit mode's list.
#include "modeleobjets.h"

#include "edition.h"

#include <QDir>

// Serves the records straight from the world and keeps no copy of them, only the row count last
// announced to the views. A change typed in a view goes through setData to the edition, not into
// the world directly. The views hear of it when the edition's signals come back to the two slots
// connected here, the same path that edits made elsewhere take.
ModeleObjets::ModeleObjets(Edition &edition, QObject *parent)
    : QAbstractTableModel(parent), edition_(edition), nbLignes(edition.monde().nbObjets())
{
    connect(&edition_, &Edition::objetsChanges, this, &ModeleObjets::suivreObjets);
    connect(&edition_, &Edition::mondeRemplace, this, &ModeleObjets::suivreObjets);
    connect(&edition_, &Edition::mondeEdite, this, &ModeleObjets::suivreFiches);
}

int ModeleObjets::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : nbLignes; }

// nbColonnes ends an enum that starts at 0, so it is the count, 4; a new column must go before it.
int ModeleObjets::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : nbColonnes; }

QVariant ModeleObjets::data(const QModelIndex &index, int role) const
{
    const Objet *o = index.isValid() && index.row() < nbLignes ? edition_.monde().objet(index.row()) : nullptr;
    if (!o)
        return QVariant();
    const FicheObjet &f = o->getFiche();
    switch (index.column()) {
    case Nom:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return f.nomObjet;
        break;
    case Visible:
        if (role == Qt::CheckStateRole)
            return f.isVisible ? Qt::Checked : Qt::Unchecked;
        break;
    case Mesh:
        if (role == Qt::DisplayRole)
            return QDir::toNativeSeparators(f.fichierMesh);
        break;
    case Texture:
        if (role == Qt::DisplayRole)
            return QDir::toNativeSeparators(f.fichierTexture);
        break;
    default: break;
    }
    return QVariant();
}

// The name typed, or the box ticked: the object's record with that value,
// one step of the history.
bool ModeleObjets::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const Objet *o = index.isValid() && index.row() < nbLignes ? edition_.monde().objet(index.row()) : nullptr;
    if (!o)
        return false;
    FicheObjet fiche = o->getFiche();
    // Only Qt::Checked (2) makes the object visible; 0 and the partial state 1 both hide it.
    if (index.column() == Visible && role == Qt::CheckStateRole)
        fiche.isVisible = value.toInt() == Qt::Checked;
    else if (index.column() == Nom && role == Qt::EditRole)
        fiche.nomObjet = value.toString();
    else
        return false;
    erreur = edition_.modifierFiche(index.row(), fiche);
    return erreur.isEmpty();
}

Qt::ItemFlags ModeleObjets::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Visible)
        f |= Qt::ItemIsUserCheckable;
    if (index.column() == Nom)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeleObjets::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Qt's default would number the rows from 1.
    if (orientation == Qt::Vertical)
        return section;  // the object's place in the map, the projectile's 0
    switch (section) {
    case Nom: return QStringLiteral("Nom");
    case Visible: return QStringLiteral("Visible");
    case Mesh: return QStringLiteral("Mesh");
    case Texture: return QStringLiteral("Texture");
    default: return QVariant();
    }
}

void ModeleObjets::suivreObjets()
{
    // The count changes only between begin and end, so no view asks for rows it was not told of; a
    // reset also drops the views' selection and indexes.
    beginResetModel();
    nbLignes = edition_.monde().nbObjets();
    endResetModel();
}

void ModeleObjets::suivreFiches()
{
    // dataChanged cannot announce added or removed rows, so a differing count needs the reset.
    if (nbLignes != edition_.monde().nbObjets()) {
        suivreObjets();
        return;
    }
    // The signal names no record, so the whole table is refreshed: with 3 objects, (0, 0) to (2,
    // 3). An empty world has no last row to name.
    if (nbLignes > 0)
        emit dataChanged(index(0, 0), index(nbLignes - 1, nbColonnes - 1));
}
