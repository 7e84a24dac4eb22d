~V
 VERS. 2.0 :
 WRAP. NO :
~W
 WELL. 井2 : WELL
 NULL. -999.25 :
~C
 DEPT.M :
 GR.API :
~A
 1000 40
 1001 oops
