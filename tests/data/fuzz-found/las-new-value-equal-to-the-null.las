~Version
 VERS. 2.0 :
 WRAP. NO :
~Well
 NULL. 1000.5 :
~Curve
 DEPT.M :
~A
1000.0
1000.5
1001.0
