; Three cities, three packages, two airplanes.
(define (problem logistics-03)
  (:domain logistics)
  (:objects pkg1 pkg2 pkg3 - package
            truck1 truck2 truck3 - truck
            plane1 plane2 - airplane
            port1 port2 port3 - airport
            office1 office2 office3 - location
            city1 city2 city3 - city)
  (:init (in-city port1 city1) (in-city office1 city1)
         (in-city port2 city2) (in-city office2 city2)
         (in-city port3 city3) (in-city office3 city3)
         (at truck1 port1) (at truck2 office2) (at truck3 port3)
         (at plane1 port1) (at plane2 port3)
         (at pkg1 office1)
         (at pkg2 port2)
         (at pkg3 office3))
  (:goal (and (at pkg1 office3)
              (at pkg2 office1)
              (in pkg3 truck2))))
