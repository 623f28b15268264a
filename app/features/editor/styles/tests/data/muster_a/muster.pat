;; Schraffurmuster der Tests (selbst geschrieben)
;; Kommentarzeile
*ANSI31, ANSI Eisen, Ziegel, Stein
45, 0,0, 0,.125
*LINIEN,   
0, 0,0, 0,.25
*KREUZ,
0, 0,0, 0,.5
90, 0,0, 0,.5
 *EINGERUECKT, wird nicht gelesen
*WIESE, Grünfläche mit Straße  
0, 0,0, .2,.2, .1,-.1
*OHNEKOMMA
*ANSI31, doppelt
45, 0,0, 0,.2
