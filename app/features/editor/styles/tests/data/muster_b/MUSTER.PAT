*SOLO, einziges Muster
0, 0,0, 0,1
