/*
 * Plays the bundled GIF in the label, scaled to fit its size with the aspect ratio kept. As
 * parent, the label owns the movie.
 */
#include "shell/orlo_animation.h"

#include <QLabel>
#include <QMovie>

namespace tessarin::shell {

void playOrloAnimation(QLabel* pane) {
    auto* movie = new QMovie(QStringLiteral(":/shell/orlo.gif"), QByteArray(), pane);
    movie->setScaledSize(movie->frameRect().size().scaled(pane->size(), Qt::KeepAspectRatio));
    pane->setMovie(movie);
    movie->start();
}

} // namespace tessarin::shell
