#ifndef VORLANE_MODELEOBJETS_H
#define VORLANE_MODELEOBJETS_H

#include <QAbstractTableModel>

class Edition;

// The world's objects as a Qt model, one row an object in the map's order:
// its name, whether it is visible (a box to tick: the change is a step of
// the edit history, like any property), its mesh and its texture. It
// follows the world through edits, undo and reloads. No window, no OpenGL.
class ModeleObjets : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Colonne { Nom, Visible, Mesh, Texture, nbColonnes };

    explicit ModeleObjets(Edition &edition, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Why the last change asked through setData was refused (the edit's
    // own message); empty when it was made.
    QString derniereErreur() const { return erreur; }

private:
    // Objects came or went: the rows are made again. A record changed: its
    // row shows it again.
    void suivreObjets();
    void suivreFiches();

    Edition &edition_;
    int nbLignes = 0;
    QString erreur;
};

#endif
