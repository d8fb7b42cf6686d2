#ifndef VORLANE_LECTURES_H
#define VORLANE_LECTURES_H

#include "etatfichier.h"
#include "meshlu.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <memory>

class Objet;

// A picture of the world (an object's texture, a library's picture, a
// view's own picture), as read.
struct ImageLue
{
    // The widest or tallest picture taken, in pixels: no OpenGL 1.x view
    // takes more (most take less: gluBuild2DMipmaps scales a picture down
    // to what the view's OpenGL takes, GL_MAX_TEXTURE_SIZE). Its size is
    // read from the file's header before the picture is decoded, so that a
    // small file cannot unfold into gigabytes.
    static constexpr int coteMax = 8192;
    // The largest picture file read: room for a picture of coteMax x
    // coteMax stored without compression, 4 bytes a pixel, and its headers.
    static constexpr qint64 octetsMax = qint64(4) * coteMax * coteMax + (qint64(1) << 20);

    QImage image;        // null when it cannot be used
    QImage imageGL;      // the same in GL byte order (Lectures::lireTexture only)
    bool ouvert = false; // the file was opened
    bool stable = true;  // the file did not change while it was read
    EtatFichier avant;   // the file's state just before it was read
    // Why a picture that is there is refused, when it is more than "not a
    // picture that can be read": not a regular file, a file or a picture
    // too large. Empty otherwise.
    QString raison;
};

// The readings of a world's files that its objects share, owned by whoever
// reads worlds: the game keeps one for its whole run, the checker one for
// its single read. During one map read (from nouvelleCarte to the next),
// objects that read the same mesh file (the same absolute path) the same way
// (with or without texture coordinates) share one reading of it: a world
// whose objects use one large mesh reads it once and holds its faces once. A
// file that an earlier map read of the same Lectures read, whose reading
// objects still hold, and that has not changed since (same size, same dates
// of content and entry, to the millisecond, and a reading made when those
// dates were already old enough to be trusted: see EtatFichier) is not read
// again: a reload after a change of one file reads that file only. A
// picture that objects name as their texture is read once per map read,
// and they share it. Each object still logs its own loading lines.
class Lectures
{
public:
    Lectures() = default;
    Lectures(const Lectures &) = delete;
    Lectures &operator=(const Lectures &) = delete;

    // A map read begins: the readings of the one before are no longer
    // shared as such (they are taken again only if their files did not
    // change).
    void nouvelleCarte();
    // The map read is over: its pictures are no longer shared (an object
    // loaded later, by an edit, reads its picture as the file is then).
    void finCarte();
    // Reads the object's mesh and picture, logs each outcome, and gives
    // them to the object.
    void charger(Objet &objet);

    // The reading of 'fichier' made during this map read, or one taken
    // again, or a new one; its number in *numero.
    std::shared_ptr<const MeshLu> lireMesh(const QString &fichier, bool isTextureUVmap, quint64 *numero);
    // The picture 'fichier' (an object's texture) read during this map
    // read, or read now: during a map read, each file is read, decoded and
    // put in GL byte order once, and its objects share the picture's data.
    ImageLue lireTexture(const QString &fichier);

private:
    struct Lecture
    {
        std::shared_ptr<const MeshLu> lu;
        quint64 numero = 0;
    };
    struct LectureGardee
    {
        std::weak_ptr<const MeshLu> lu;
        quint64 numero = 0;
    };
    bool dansUneCarte = false;
    QHash<QString, Lecture> lecturesDeLaCarte;
    bool imagesPartagees = false;
    QHash<QString, ImageLue> texturesDeLaCarte;
    QHash<QString, LectureGardee> gardees;
};

// Reads an object's files with readings of its own, shared with no other
// object (what an object made outside a map read gets).
void chargerFichiers(Objet &objet);

// Reads the picture 'fichier' (relative to the world) in the format
// 'format' (null: any format Qt reads). A folder or an unreadable path
// fails like a missing file.
ImageLue lireImage(const QString &fichier, const char *format);

#endif
